// The draw list leaves out what cannot change a pixel — invisible quads, wholly clear pictures,
// what an opaque picture drawn later covers — and the frame looks exactly the same without them.
#include <gtest/gtest.h>

#include "platform/draw_list.h"
#include "platform/render/sdl_renderer.h"
#include "platform/texture.h"

using namespace zentle;

namespace {

// The corners walk round the rectangle and the uvs follow in the same order, so the whole picture
// is stretched over r. A null t draws a flat colour. A quad that is kept adds two triangles.
void quad(DrawList& l, const std::shared_ptr<Texture>& t, Rect r, Color c) {
    const Vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    l.addQuad(t, corners, uvs, c);
}

size_t triangles(const DrawList& l) { return l.indices.size() / 3; }

// b sits on (1, 0) and (0, 1) and a keeps the other diagonal, so an alpha below 255 in just one of
// the two colours makes half of the pixels see-through.
std::shared_ptr<Texture> picture(Color32 a, Color32 b) {  // a 2 x 2 checker of a and b
    auto t = Texture::create(2, 2, a);
    t->setPixel(1, 0, b);
    t->setPixel(0, 1, b);
    t->apply();
    return t;
}

}  // namespace

TEST(DrawCull, QuadsAtOrBelowOneStepOfAlphaAreLeftOutEvenInsideABatch) {
    struct Case { float alpha; bool drawn; };
    // The limit itself is left out: 1/255 is dropped, and 2/255 is the first whole step that
    // stays.
    const Case cases[] = {{0, false}, {0.5f / 255, false}, {1.0f / 255, false}, {2.0f / 255, true}, {0.5f, true}, {1, true}};
    for (const Case& c : cases) {
        DrawList l;
        quad(l, nullptr, {0, 0, 100, 100}, {1, 0, 0, 1});
        quad(l, nullptr, {200, 0, 100, 100}, {0, 1, 0, c.alpha});  // merged into the same batch
        quad(l, nullptr, {400, 0, 100, 100}, {0, 0, 1, 1});
        // A dropped quad must not split the batch its neighbours share. Three quads make 6
        // triangles, or 4 without the green one.
        EXPECT_EQ(l.cmds.size(), 1u) << c.alpha;
        EXPECT_EQ(triangles(l), c.drawn ? 6u : 4u) << c.alpha;
        // Of the three quads only the last has blue at 1, so the last index must still lead to one
        // of its vertices.
        EXPECT_EQ(l.vertices[l.indices.back()].color.b, 1.f) << "the order stays";
    }
    // A triangle with one visible corner is a gradient that shows: kept.
    DrawList l;
    const DrawVertex v[3] = {{{0, 0}, {1, 1, 1, 0}, {}}, {{0, 100}, {1, 1, 1, 0}, {}}, {{100, 0}, {1, 1, 1, 0.5f}, {}}};
    const uint32_t idx[3] = {0, 1, 2};
    l.add(nullptr, v, 3, idx, 3);
    EXPECT_EQ(triangles(l), 1u);
}

TEST(DrawCull, WhollyClearPicturesAreLeftOutUntilTheyGetPixels) {
    auto layer = Texture::create(8, 8);  // a paint layer nobody painted yet
    DrawList l;
    // The check follows with no call to cullHidden(), so a clear picture is already refused while
    // its quad is being added.
    quad(l, layer, {0, 0, 500, 500}, {1, 1, 1, 1});
    EXPECT_TRUE(l.cmds.empty());
    layer->setPixel(3, 3, {255, 0, 0, 255});
    layer->apply();
    // A refused quad does not come back by itself once the picture has pixels; it has to be added
    // again.
    l.clear();
    quad(l, layer, {0, 0, 500, 500}, {1, 1, 1, 1});
    EXPECT_EQ(triangles(l), 2u);
}

TEST(DrawCull, WhatAnOpaqueRectangleDrawnLaterCoversIsLeftOut) {
    auto opaque = picture({10, 20, 30, 255}, {200, 100, 50, 255});
    auto mixed = picture({10, 20, 30, 255}, {200, 100, 50, 128});
    struct Case {
        const char* what;
        std::shared_ptr<Texture> cover;
        Rect coverRect;
        Color coverColor;
        Rect under;
        bool hidden;
    };
    // Each case that expects false breaks one condition for hiding. In "reaching past the cover"
    // the cover ends at x 700 and the quad under it at 750, so 50 units would show; an alpha of
    // 0.99 is already too little to cover.
    const Case cases[] = {
        {"a full-screen tint under an opaque scenery picture", opaque, {0, 0, 1080, 1920}, {1, 1, 1, 1}, {0, 0, 1080, 1920}, true},
        {"a flat opaque colour covers too", nullptr, {100, 100, 600, 600}, {0.2f, 0.3f, 0.4f, 1}, {200, 200, 100, 100}, true},
        {"reaching past the cover", opaque, {100, 100, 600, 600}, {1, 1, 1, 1}, {650, 200, 100, 100}, false},
        {"a cover with see-through pixels", mixed, {0, 0, 1080, 1920}, {1, 1, 1, 1}, {200, 200, 100, 100}, false},
        {"a cover drawn half transparent", opaque, {0, 0, 1080, 1920}, {1, 1, 1, 0.99f}, {200, 200, 100, 100}, false},
    };
    for (const Case& c : cases) {
        DrawList l;
        quad(l, nullptr, {0, 0, 1080, 1920}, {0, 0, 0, 1});  // under everything
        // The texture is new for each case, so underDrawn below can tell this quad from the cover
        // and from the flat quads, whose texture is null.
        quad(l, picture({1, 2, 3, 255}, {4, 5, 6, 40}), c.under, {1, 0.5f, 0.5f, 0.7f});
        quad(l, c.cover, c.coverRect, c.coverColor);
        quad(l, nullptr, {300, 300, 50, 50}, {1, 1, 0, 0.5f});  // over the cover: always drawn
        // cullHidden() changes the list in place, so the full frame has to be copied first.
        const DrawList whole = l;
        l.cullHidden();
        const size_t underDrawn = [&] {
            for (const DrawCmd& cmd : l.cmds)
                if (cmd.texture && cmd.texture != c.cover) return 1u;
            return 0u;
        }();
        EXPECT_EQ(underDrawn == 0, c.hidden) << c.what;
        // With the flat cover, green is 0, 0.5 and 0.3 in the quads below, so a 1 at the last
        // index can only be the yellow quad on top.
        EXPECT_EQ(l.vertices[l.indices.back()].color.g, 1.f) << c.what;
        // The frame is the same, pixel for pixel.
        const PixelImage a = renderToImage(whole, 270, 480), b = renderToImage(l, 270, 480);
        // first counts pixels row by row in an image 270 wide: 541 would be x 1, y 2.
        int differ = 0, first = -1;
        for (size_t i = 0; i < a.pixels.size(); ++i)
            if (!(a.pixels[i] == b.pixels[i])) { ++differ; if (first < 0) first = int(i); }
        EXPECT_EQ(differ, 0) << c.what << " first at x " << first % 270 << " y " << first / 270;
    }
}

TEST(DrawCull, ACoverHidesOnlyWithinItsOwnClip) {
    auto opaque = picture({10, 20, 30, 255}, {200, 100, 50, 255});
    DrawList l;
    quad(l, nullptr, {100, 100, 200, 200}, {1, 0, 0, 1});
    quad(l, nullptr, {600, 600, 200, 200}, {0, 1, 0, 1});
    l.pushClip({0, 0, 500, 500});  // the cover shows only here
    quad(l, opaque, {0, 0, 1080, 1920}, {1, 1, 1, 1});
    l.popClip();
    const DrawList whole = l;
    l.cullHidden();
    // The red quad spans 100 to 300, inside the clip, and goes. The green one spans 600 to 800,
    // where the clipped cover draws nothing, and stays beside the cover.
    ASSERT_EQ(l.cmds.size(), 2u);
    EXPECT_EQ(l.vertices[l.indices[0]].color.g, 1.f) << "the green quad outside the clip stays";
    EXPECT_EQ(renderToImage(whole, 270, 480).pixels == renderToImage(l, 270, 480).pixels, true);
}
