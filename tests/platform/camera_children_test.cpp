// Camera::main without walking the object tree gives what the walk gave; a node's children come
// as a copy that a loop may change under it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine.h"
#include "platform/object.h"
#include "platform/world/camera.h"

using namespace zentle;

namespace {

/// Asks for the main camera when it wakes, before objects later in the tree have woken.
class AsksForMainCamera : public Component {
public:
    // Static, so the test can read the answer without holding the component; it has to be reset
    // before the wake-up under test.
    static inline Camera* seen = nullptr;
    void Awake() override { seen = Camera::main(); }
    static void bind(Binder<AsksForMainCamera>&) {}
};
ZENTLE_COMPONENT(AsksForMainCamera)

Camera* camera(Engine& e, const std::string& name, const std::string& tag, Object* parent = nullptr) {
    // The tag is set before the camera is added, so the camera never exists here under another
    // tag.
    Object* o = e.createObject(name, parent);
    o->setTag(tag);
    return o->add<Camera>();
}

}  // namespace

TEST(MainCamera, TheTaggedActiveEnabledCameraInEveryCase) {
    struct Case {
        const char* what;
        // Builds the cameras and returns the expected answer.
        std::function<Camera*(Engine&)> build;
    };
    // Each builder sets up its scene in a new engine and returns the camera that Camera::main()
    // must give, or null. Null is expected when the tagged object has no usable camera, even if an
    // untagged one exists.
    const Case cases[] = {
        {"none tagged", [](Engine& e) { camera(e, "A", "Untagged"); return (Camera*)nullptr; }},
        {"one tagged among others", [](Engine& e) {
             camera(e, "A", "Untagged");
             return camera(e, "B", "MainCamera");
         }},
        {"tagged but disabled", [](Engine& e) {
             camera(e, "A", "MainCamera")->setEnabled(false);
             return (Camera*)nullptr;
         }},
        {"tagged but its object inactive", [](Engine& e) {
             camera(e, "A", "MainCamera")->object().setActive(false);
             return (Camera*)nullptr;
         }},
        {"the tag moved to another camera", [](Engine& e) {
             Camera* a = camera(e, "A", "MainCamera");
             Camera* b = camera(e, "B", "Untagged");
             (void)Camera::main();  // looked up once, then the tags change
             // The earlier lookup must not stick: a remembered answer would still be A here.
             a->object().setTag("Untagged");
             b->object().setTag("MainCamera");
             return b;
         }},
        {"two tagged: the first in the tree, not the first enabled", [](Engine& e) {
             Object* root = e.createObject("Root");
             Object* first = e.createObject("First", root);
             // Late gets its camera before First does, but First comes earlier among the root's
             // children. A lookup that went by the order in which cameras were enabled would
             // return Late.
             Camera* late = camera(e, "Late", "MainCamera", root);
             first->setTag("MainCamera");
             Camera* c = first->add<Camera>();
             (void)late;
             return c;
         }},
        {"the object's first camera is disabled, a second one is not", [](Engine& e) {
             // The object's first camera decides for the object. With that one disabled the answer
             // is null, although the second camera on the same object is enabled.
             Camera* a = camera(e, "A", "MainCamera");
             a->object().add<Camera>();
             a->setEnabled(false);
             return (Camera*)nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine engine;
        Camera* expected = c.build(engine);
        EXPECT_EQ(Camera::main(), expected);
        // The second call covers an answer that was kept from the first, including a null one.
        EXPECT_EQ(Camera::main(), expected) << "asked again";
    }
}

TEST(MainCamera, FoundFromAnAwakeBeforeTheCameraHasWoken) {
    Engine engine;
    Object* root = engine.createObject("Root");
    // The tree is built while inactive, so nothing in it wakes until the root is activated. The
    // asker is created before the camera and therefore asks while the camera's object has yet to
    // wake.
    root->setActive(false);
    Object* asker = engine.createObject("Asker", root);
    asker->add<AsksForMainCamera>();
    Camera* cam = camera(engine, "Camera", "MainCamera", root);
    AsksForMainCamera::seen = nullptr;
    root->setActive(true);  // the asker wakes first
    EXPECT_EQ(AsksForMainCamera::seen, cam);
}

TEST(ChildList, ALoopMayDestroyReparentAndAddWhileItGoes) {
    Engine engine;
    Object* box = engine.createObject("Box");
    Object* shelf = engine.createObject("Shelf");
    for (int i = 0; i < 4; ++i) engine.createObject("C" + std::to_string(i), box);
    std::vector<std::string> seen;
    // The loop runs over the list as it was at the start. Over a live list, moving C0 out would
    // shift C1 into its place and the next step would land on C2, while the "New" objects would
    // keep the box at four children.
    for (Object* c : box->children()) {
        seen.push_back(c->name);
        c->setParent(shelf);  // every child leaves the box during the loop
        engine.createObject("New", box);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
    EXPECT_EQ(shelf->childCount(), 4u);
    EXPECT_EQ(box->childCount(), 4u);

    // Kept lists are copies of that moment; nested lists have their own buffers.
    const auto kept = shelf->children();
    std::vector<Object*> asVector = shelf->children();
    size_t inner = 0;
    // The inner call must not overwrite the list the outer loop is still reading: 4 times 4 pairs
    // give 16.
    for (Object* c : shelf->children())
        for (Object* d : box->children()) inner += (c && d) ? 1 : 0;
    EXPECT_EQ(inner, 16u);
    // Moves C0 back to the box: the shelf drops to three children while the lists taken earlier
    // keep four, C0 first.
    shelf->child(0)->setParent(box);
    EXPECT_EQ(kept.size(), 4u);
    EXPECT_EQ(kept[0]->name, "C0");
    EXPECT_EQ(asVector.size(), 4u);
    EXPECT_EQ(shelf->children().size(), 3u);
    auto copy = kept;
    EXPECT_EQ(copy.size(), 4u);
    EXPECT_EQ(copy.back()->name, "C3");
    EXPECT_TRUE(engine.createObject("Empty")->children().empty());
}
