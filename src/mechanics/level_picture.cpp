// Script verb "render-level M W H FILE": draws level template M as it looks when solved (every
// item in its place, the targets hidden) on a bare canvas and writes a W x H PNG. The build uses
// it to make the hint picture ("Level Images/M") and the result picture ("Vantrel/M") of every
// level, so the pictures always match the templates.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>

#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "mechanics/wiping.h"
#include "mechanics/scrubbing.h"
#include "mechanics/drawers.h"
#include "mechanics/cleaning.h"
#include "mechanics/cabinets.h"
#include "mechanics/sorting.h"
#include "level/game_controller.h"
#include "level/level_verbs.h"
#include "mechanics/level_picture.h"
#include "mechanics/solve.h"
#include "platform/log.h"
#include "platform/world/camera.h"
#include "platform/backend/headless/headless_host.h"
#include "platform/backend/script_verbs.h"
#include "platform/engine.h"
#include "platform/loader.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/sdl_renderer.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/texture.h"
#include "platform/ui/image.h"
#include "state/global_values.h"

namespace zentle {
namespace {

constexpr int kCanvasW = 1080, kCanvasH = 1920;
// The level's own area on the canvas (below the HUD): its middle, in canvas y (up).
constexpr float kContentMiddleY = 850;

/// Grows r to take in the rectangle's corners (canvas units).
void include(Rect& r, bool& any, const Object& o) {
    if (!o.rect()) return;
    Vec3 c[4];
    o.rect()->worldCorners(c);
    for (const Vec3& p : c) {
        if (!any) {
            r = {p.x, p.y, 0, 0};
            any = true;
            continue;
        }
        const float x0 = std::min(r.x, p.x), y0 = std::min(r.y, p.y);
        const float x1 = std::max(r.x + r.w, p.x), y1 = std::max(r.y + r.h, p.y);
        r = {x0, y0, x1 - x0, y1 - y0};
    }
}

/// The sorting levels keep receivers or their items at child 1, in sight.
bool isFurniture(Object& targets) {
    for (Component* c : targets.findAllInChildren<Component>(true))
        if (dynamic_cast<DropSorting*>(c) || dynamic_cast<ContainerDrop*>(c) || dynamic_cast<GarbageDrop*>(c) ||
            dynamic_cast<SameItemSort::ItemDrop*>(c) || dynamic_cast<DragSorting*>(c) || dynamic_cast<ItemDrag*>(c) ||
            dynamic_cast<GarbageDrag*>(c) || dynamic_cast<SameItemSort::ItemDrag*>(c))
            return true;
    return false;
}

/// Puts every item where its target is, at the target's angle and scale 1; like items share out
/// the slots of their target in slot order. Clear-out items are gone in a solved level.
void placeItems(Object& level) {
    Object* items = level.child(0);
    Object* targets = level.child(1);
    if (!items) return;
    std::map<Object*, size_t> slotsUsed;
    for (Object* group : items->children()) {
        Object* tg = targets ? targets->child(static_cast<size_t>(group->siblingIndex())) : nullptr;
        for (Object* item : group->children()) {
            item->setLocalScale({1, 1, 1});
            if (item->get<Testingtrigger>()) {
                item->setActive(false);
                continue;
            }
            if (!item->get<DragManager>() || !tg) continue;
            Object* target = nullptr;
            for (Object* c : tg->children())
                if (c->name == item->name) {
                    target = c;
                    break;
                }
            if (!target) continue;
            Object* place = target;
            if (target->childCount() > 0) {
                size_t& used = slotsUsed[target];
                place = target->child(std::min(used, target->childCount() - 1));
                ++used;
            }
            item->setPosition(place->position());
            item->setEulerAngles(place->eulerAngles());
        }
    }
    // The places' shadows are hidden; a target root that is furniture (baskets, rows, boxes,
    // bins: what the sorting levels put things into) stays.
    if (targets && !isFurniture(*targets)) targets->setActive(false);
}

/// The part of the canvas picture with the output's shape around where the items were put (focus,
/// canvas units, with a margin), or as large as fits around the level's content when nothing was
/// placed; scaled to w x h by averaging.
PixelImage cropAndScale(const PixelImage& src, int w, int h, Rect focus) {
    const float aspect = float(w) / float(h);
    const float scale = float(src.height) / float(kCanvasH);
    float cw = float(src.width), ch = cw / aspect;
    float midX = float(src.width) / 2, midRow = (float(kCanvasH) - kContentMiddleY) * scale;
    if (focus.w > 0 && focus.h > 0) {
        // The placed things with a fifth of margin, never closer than 500 canvas units.
        constexpr float kMinSide = 500;
        const float fw = std::max(focus.w * 1.2f, kMinSide) * scale, fh = std::max(focus.h * 1.2f, kMinSide) * scale;
        cw = std::max(fw, fh * aspect);
        ch = cw / aspect;
        midX = (focus.x + focus.w / 2) * scale;
        midRow = (float(kCanvasH) - (focus.y + focus.h / 2)) * scale;
    }
    if (cw > float(src.width)) {
        cw = float(src.width);
        ch = cw / aspect;
    }
    if (ch > float(src.height)) {
        ch = float(src.height);
        cw = ch * aspect;
    }
    const float top = std::clamp(midRow - ch / 2, 0.f, float(src.height) - ch);
    const float left = std::clamp(midX - cw / 2, 0.f, float(src.width) - cw);
    PixelImage out;
    out.width = w;
    out.height = h;
    out.pixels.resize(size_t(w) * size_t(h));
    const float sx = cw / float(w), sy = ch / float(h);
    constexpr int kSamples = 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < kSamples; ++j)
                for (int i = 0; i < kSamples; ++i) {
                    const int px = std::clamp(int(left + (float(x) + (float(i) + 0.5f) / kSamples) * sx), 0, src.width - 1);
                    const int py = std::clamp(int(top + (float(y) + (float(j) + 0.5f) / kSamples) * sy), 0, src.height - 1);
                    const Color32 c = src.at(px, py);
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b, sum[3] += c.a;
                }
            constexpr unsigned n = kSamples * kSamples;
            out.pixels[size_t(y) * size_t(w) + size_t(x)] = {static_cast<unsigned char>(sum[0] / n), static_cast<unsigned char>(sum[1] / n),
                                                             static_cast<unsigned char>(sum[2] / n), static_cast<unsigned char>(sum[3] / n)};
        }
    return out;
}

/// The picture on a white card with rounded corners: a border of `border` pixels, transparent
/// outside the card (edges smoothed over a pixel), so it reads as a photo of the level.
PixelImage onCard(const PixelImage& inner, int border, float radius) {
    PixelImage out;
    out.width = inner.width + 2 * border;
    out.height = inner.height + 2 * border;
    out.pixels.assign(size_t(out.width) * size_t(out.height), Color32{0, 0, 0, 0});
    // Coverage of a rounded rectangle [x0, x1] x [y0, y1] with corner radius r at a pixel centre.
    auto coverage = [](float px, float py, float x0, float y0, float x1, float y1, float r) {
        const float cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
        const float d = std::hypot(px - cx, py - cy) - r;
        const float edge = std::max({x0 - px, px - x1, y0 - py, py - y1});
        return std::clamp(0.5f - std::max(d, edge), 0.f, 1.f);
    };
    const float W = float(out.width), H = float(out.height), b = float(border);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float card = coverage(px, py, 0, 0, W, H, radius);
            if (card <= 0) continue;
            const float pic = coverage(px, py, b, b, W - b, H - b, std::max(1.f, radius - b));
            Color32 c{255, 255, 255, 255};
            if (pic > 0) {
                const Color32 s = inner.at(std::clamp(x - border, 0, inner.width - 1), std::clamp(y - border, 0, inner.height - 1));
                auto mix = [&](unsigned char a, unsigned char w) { return static_cast<unsigned char>(float(a) * pic + float(w) * (1 - pic)); };
                c = {mix(s.r, 255), mix(s.g, 255), mix(s.b, 255), 255};
            }
            c.a = static_cast<unsigned char>(255.f * card);
            out.pixels[size_t(y) * size_t(out.width) + size_t(x)] = c;
        }
    return out;
}

/// The crop on its white card, w x h in all.
PixelImage framed(const PixelImage& full, int w, int h, Rect focus) {
    // A card border of about 3% of the shorter side.
    const int border = std::max(2, std::min(w, h) / 32);
    return onCard(cropAndScale(full, std::max(1, w - 2 * border), std::max(1, h - 2 * border), focus), border,
                  float(std::min(w, h)) / 12.f);
}

void stretch(RectTransform& r) {
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.sizeDelta = {0, 0};
}

/// The whole canvas, drawn in kTiles x kTiles zoomed tiles at the run's frame size and stitched
/// (without a headless host at 540 x 960). One tile for now: the software renderer draws a
/// triangle that spans more than about 1000 pixels wrongly (half of a full-canvas scenery goes
/// missing), which both larger frames and zoomed tiles run into; run at --size 540x960.
PixelImage renderTiled(Object& zoom, HeadlessHost* host) {
    constexpr int kTiles = 1;
    const Vec2 centre{kCanvasW / 2.f, kCanvasH / 2.f};
    std::vector<PixelImage> tiles;
    for (int j = 0; j < kTiles; ++j)
        for (int i = 0; i < kTiles; ++i) {
            // Tile (i, j) has its lower-left canvas corner q at the canvas's lower-left corner.
            const Vec2 q{float(i) * kCanvasW / kTiles, float(j) * kCanvasH / kTiles};
            const Vec2 t = centre * float(kTiles - 1) - q * float(kTiles);
            zoom.setLocalScale({float(kTiles), float(kTiles), 1});
            zoom.setLocalPosition({t.x, t.y, 0});
            if (host) {
                tiles.push_back(host->renderFrame());
            } else {
                DrawList list;
                buildDrawList(list);
                tiles.push_back(renderToImage(list, kCanvasW / 2, kCanvasH / 2));
            }
            if (tiles.back().width <= 0) return {};
        }
    // The canvas part of each tile (the frame may be letterboxed).
    const Letterbox lb = Letterbox::fit(tiles[0].width, tiles[0].height);
    const int tw = std::max(1, int(std::lround(kCanvasW * lb.scale))), th = std::max(1, int(std::lround(kCanvasH * lb.scale)));
    const int ox = int(std::lround(lb.offsetX)), oy = int(std::lround(lb.offsetY));
    PixelImage full;
    full.width = tw * kTiles;
    full.height = th * kTiles;
    full.pixels.resize(size_t(full.width) * size_t(full.height));
    for (int j = 0; j < kTiles; ++j)
        for (int i = 0; i < kTiles; ++i) {
            const PixelImage& tile = tiles[size_t(j * kTiles + i)];
            const int rowBase = (kTiles - 1 - j) * th;  // tile rows run top-down
            for (int y = 0; y < th; ++y)
                for (int x = 0; x < tw; ++x)
                    full.pixels[size_t(rowBase + y) * size_t(full.width) + size_t(i * tw + x)] =
                        tile.at(std::clamp(ox + x, 0, tile.width - 1), std::clamp(oy + y, 0, tile.height - 1));
        }
    return full;
}

bool parseWhole(const std::string& s, int& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

/// The file name: everything after the third word of the line (it may hold spaces).
std::string fileArgument(const std::string& rest) {
    size_t p = 0;
    for (int word = 0; word < 4; ++word) {
        while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
        if (word == 3) break;
        while (p < rest.size() && rest[p] != ' ' && rest[p] != '\t') ++p;
    }
    return rest.substr(p);
}

/// The level drawn solved by putting its items in their places (no play).
ScriptResult renderStatic(int model, int w, int h, const std::string& file, ScriptHost& host) {
    const std::string path = "Zentle Left/" + std::to_string(model);
    auto tmpl = Resources::loadTemplate(path);
    if (!tmpl) return ScriptResult::failed("render-level: no level template " + path + " (or it is not valid JSON)");

    // A bare canvas on its own: everything else is hidden while the picture is taken.
    Engine& engine = Engine::get();
    std::vector<Handle<Object>> hidden;
    for (Scene* s : SceneManager::loadedScenes())
        for (Object* r : s->roots())
            if (r->activeSelf()) {
                hidden.emplace_back(r);
                r->setActive(false);
            }
    Object* root = engine.createObject("Level Picture");
    root->ensureRect();
    root->add<Canvas>();
    // Everything sits under a zoom holder, so the picture can be drawn in enlarged tiles.
    Object* zoom = engine.createObject("Zoom", root);
    stretch(zoom->ensureRect());
    Object* backdrop = engine.createObject("Backdrop", zoom);
    stretch(backdrop->ensureRect());
    auto* bg = backdrop->add<Image>();

    LoadResult loaded = Loader::instantiateChecked(*tmpl, zoom);
    std::string error;
    if (!loaded.ok() || loaded.roots.empty()) {
        error = "render-level: " + path + " failed to load";
        for (auto& e : loaded.errors) error += "\n  " + e;
    } else {
        Object* level = loaded.roots[0];
        if (level->rect()) level->rect()->setAnchoredPosition({0, 0});
        else level->setLocalPosition({0, 0, 0});
        if (auto* info = level->get<ModelInfo>()) bg->color = info->Bg_Color;
        levelpicture::arrangeSolved(*level);
        const Rect placed = levelpicture::focusOf(*level);
        const PixelImage full = renderTiled(*zoom, dynamic_cast<HeadlessHost*>(&host));
        if (full.width <= 0) {
            error = "render-level: the offscreen renderer gave no picture (see the log)";
        } else {
            std::error_code ec;
            const std::filesystem::path out(file);
            if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
            std::string why;
            if (!framed(full, w, h, placed).savePng(file, &why)) error = "render-level: " + why;
        }
    }
    engine.destroyImmediate(root);
    for (Handle<Object>& r : hidden)
        if (r) r->setActive(true);
    if (!error.empty()) return ScriptResult::failed(error);
    host.out() << "rendered " << path << " at " << w << "x" << h << " to " << file << "\n";
    return ScriptResult::ok();
}

ScriptResult renderLevel(ScriptCall& c) {
    int model = 0, w = 0, h = 0;
    parseWhole(c.args[0], model);
    parseWhole(c.args[1], w);
    parseWhole(c.args[2], h);
    return renderStatic(model, w, h, fileArgument(c.rest), c.host);
}

/// "render-played M W1 H1 FILE1 [W2 H2 FILE2]": opens level M in the game scene, plays it to its end
/// with the solver (the finger only), and photographs the finished level without the HUD or the
/// result screen. Every family of mechanics is pictured as it really ends. When the level is not
/// in the run or cannot be solved, the picture is drawn by putting the items in place instead.
ScriptResult renderPlayed(ScriptCall& c) {
    int model = 0;
    parseWhole(c.args[0], model);
    struct Out { int w, h; std::string file; };
    std::vector<Out> outs;
    for (size_t i = 1; i + 2 < c.args.size(); i += 3) {
        Out o{0, 0, c.args[i + 2]};
        parseWhole(c.args[i], o.w);
        parseWhole(c.args[i + 1], o.h);
        outs.push_back(o);
    }
    auto fallback = [&](const std::string& why) {
        Log::line("render-played: model " + std::to_string(model) + ": " + why + "; drawing it with the items put in place");
        for (const Out& o : outs)
            if (ScriptResult r = renderStatic(model, o.w, o.h, o.file, c.host); r.status != ScriptResult::Status::Ok) return r;
        return ScriptResult::ok();
    };
    // The pictures this run writes into the assets are the ones the level's hint and result screen
    // show: looked up before they exist, they are not reported missing.
    std::vector<std::string> making;
    for (const Out& o : outs) {
        std::error_code ec;
        const std::filesystem::path rel =
            std::filesystem::weakly_canonical(o.file, ec).lexically_relative(std::filesystem::weakly_canonical(Resources::assetDir(), ec));
        if (!ec && !rel.empty() && *rel.begin() != ".." && rel.extension() == ".png")
            making.push_back(rel.parent_path().empty() ? rel.stem().string() : (rel.parent_path() / rel.stem()).generic_string());
    }
    const Texture::BeingMade quiet(making);
    const int index = levelIndexOfModel(model);
    if (index < 0) return fallback("not in the level table");
    // As a player gets there: the loading scene makes the kept objects (the transition canvas,
    // the sound) over its first frames, then the level opens.
    for (int i = 0; i < 8 && !GlobalValues::isPersistentObjectsCreated; ++i) c.host.advanceFrames(1);
    openLevel(index);
    c.host.advanceFrames(2);
    if (ScriptResult played = solve::playLevel(c.host, 120, true); played.status != ScriptResult::Status::Ok)
        return fallback(played.message);
    c.host.advanceFrames(60);  // the last item springs into its place
    GameController* gc = GameController::Instance.get();
    Object* level = gc ? gc->CurrentLevel.get() : nullptr;
    auto* headless = dynamic_cast<HeadlessHost*>(&c.host);
    if (!level || !headless) return fallback("no level or no offscreen renderer");
    // Only the level: the HUD, the result screen and everything else are hidden for the picture;
    // so is a place still showing its shadow.
    Object* levelRoot = level->root();
    for (Scene* s : SceneManager::loadedScenes())
        for (Object* r : s->roots())
            if (r != levelRoot && !r->findInChildren<Camera>(true)) r->setActive(false);
    for (Dropitem* d : level->findAllInChildren<Dropitem>()) d->object().setActive(false);
    const Rect focus = levelpicture::focusOf(*level);
    const PixelImage frame = headless->renderFrame();
    // The canvas part of the frame (the frame may be letterboxed).
    const Letterbox lb = Letterbox::fit(frame.width, frame.height);
    PixelImage canvas;
    canvas.width = std::max(1, int(std::lround(kCanvasW * lb.scale)));
    canvas.height = std::max(1, int(std::lround(kCanvasH * lb.scale)));
    canvas.pixels.resize(size_t(canvas.width) * size_t(canvas.height));
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.pixels[size_t(y) * size_t(canvas.width) + size_t(x)] =
                frame.at(std::clamp(int(lb.offsetX) + x, 0, frame.width - 1), std::clamp(int(lb.offsetY) + y, 0, frame.height - 1));
    for (const Out& o : outs) {
        std::error_code ec;
        const std::filesystem::path out(o.file);
        if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
        std::string why;
        if (!framed(canvas, o.w, o.h, focus).savePng(o.file, &why)) return ScriptResult::failed("render-played: " + why);
        c.host.out() << "rendered level " << model << " as played at " << o.w << "x" << o.h << " to " << o.file << "\n";
    }
    return ScriptResult::ok();
}

const bool kRenderPlayedVerb = ScriptVerbs::add(
    "render-played", renderPlayed, [](const std::vector<std::string>& args, const std::string&) -> std::string {
        const char* usage = "render-played MODEL W H FILE [W H FILE]... (quote files with blanks)";
        int v = 0;
        if (args.size() < 4 || (args.size() - 1) % 3 != 0) return std::string("expected: ") + usage;
        if (!parseWhole(args[0], v) || v < 0) return "MODEL must be a model number, not \"" + args[0] + "\"";
        for (size_t i = 1; i < args.size(); i += 3)
            for (size_t k : {i, i + 1})
                if (!parseWhole(args[k], v) || v < 1 || v > 4096)
                    return "sizes must be whole numbers 1..4096, not \"" + args[k] + "\"";
        return "";
    });

const bool kRenderLevelVerb = ScriptVerbs::add(
    "render-level", renderLevel, [](const std::vector<std::string>& args, const std::string& rest) -> std::string {
        const char* usage = "render-level MODEL WIDTH HEIGHT FILE";
        if (args.size() < 4) return std::string("expected: ") + usage;
        int v = 0;
        if (!parseWhole(args[0], v) || v < 0) return "MODEL must be a model number, not \"" + args[0] + "\"; expected: " + usage;
        for (size_t i : {size_t{1}, size_t{2}})
            if (!parseWhole(args[i], v) || v < 1 || v > 4096)
                return "WIDTH and HEIGHT must be whole numbers 1..4096, not \"" + args[i] + "\"; expected: " + usage;
        if (fileArgument(rest).empty()) return std::string("expected: ") + usage;
        return "";
    });

}  // namespace
namespace levelpicture {
namespace {
std::vector<SolvedLook>& registry() {
    static std::vector<SolvedLook> all;
    return all;
}
}  // namespace
bool addSolvedLook(SolvedLook step) {
    registry().push_back(std::move(step));
    return true;
}
const std::vector<SolvedLook>& solvedLooks() { return registry(); }

void arrangeSolved(Object& level) {
    // Mechanics that hide the level behind a first stage (a lock, turned pieces) show it solved.
    for (Component* comp : level.findAllInChildren<Component>(true))
        if (comp->type().op("SolvedLook")) comp->call("SolvedLook");
    placeItems(level);
    for (const SolvedLook& look : solvedLooks()) look(level);
}

Rect focusOf(Object& level) {
    Rect r{};
    bool any = false;
    auto take = [&](Object* o) {
        if (o && !o->pendingDestroy()) include(r, any, *o);
    };
    for (Component* c : level.findAllInChildren<Component>(true)) {
        Object& o = c->object();
        // The places (shown or not): where the level's things belong.
        const bool place = dynamic_cast<IDropHandler*>(c) && !dynamic_cast<IDragHandler*>(c);
        // What was put there, as long as it is still to be seen.
        const bool shownItem = dynamic_cast<IDragHandler*>(c) && o.activeInHierarchy() && std::fabs(o.lossyScale().x) > 0.1f &&
                               !o.get<CleaningTool>();
        if (place || shownItem || o.get<TexturePainter>() || o.get<FootPrintCleaning::CleaningStains>() || o.get<ButtonScript>()) take(&o);
        if (auto* d = dynamic_cast<DrawerManager*>(c)) take(d->Drawer.get());
        if (auto* m = dynamic_cast<MultiDrawer*>(c))
            for (auto& body : m->drawers) take(body.get());
    }
    return any ? r : Rect{};
}
}  // namespace levelpicture

}  // namespace zentle
