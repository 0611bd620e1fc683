#pragma once
// How the game's memory goes back to the system. Pictures and sounds are big, short-lived blocks
// (a scene's worth is freed when the scene is left); the allocator is told to give such blocks
// back at once instead of keeping them for later.
#include <cstddef>

namespace zentle {

class Memory {
public:
    /// Called once at start: blocks of 128 KB and more come from and go back to the system
    /// directly (the allocator would otherwise raise that bar after the first big free and then
    /// keep freed pictures in its heap).
    static void configureAllocator();
    /// Hands free heap pages back to the system; after a scene load.
    static void returnFreed();
    /// Every second or so: hands free heap pages back when a good amount has piled up (a scene
    /// left, pictures uploaded and let go). Cheap when there is nothing to give back.
    static void returnFreedIfMuch();
    /// Free bytes the allocator holds in its heap now.
    static size_t heldFree();
};

}  // namespace zentle
