// The game's components register themselves from their own files; this file keeps the library
// non-empty while it grows.
namespace zentle::game {
int linkAnchor = 0;
}
