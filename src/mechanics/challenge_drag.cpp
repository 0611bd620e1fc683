#include "mechanics/challenge_drag.h"
#include "mechanics/mechanics_common.h"

#include <algorithm>

#include "level/game_controller.h"
#include "level/model_info.h"
#include "mechanics/drag_drop.h"
#include "services/sounds_manager.h"
#include "platform/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "state/global_values.h"

namespace zentle {

namespace {
constexpr const char* kOnShelf = "Product";
constexpr const char* kPlaced = "Untagged";

using mech::dropSound;
using mech::pickSound;

bool isSequence(const GameController& gc) { return gc.modelInfo && gc.modelInfo->leveltype == LevelType::Sequence; }

bool taken(const GameController& gc, const std::string& name) {
    return std::find(gc.Taken.begin(), gc.Taken.end(), name) != gc.Taken.end();
}

void writeCount(GameController& gc) { gc.SetObjs(static_cast<int>(gc.Taken.size())); }

// Challenge levels: the overlay of item k on the shelf of places is named k + TotalObj.
Object* overlayFor(const GameController& gc, const Object& item) {
    int k = 0;
    if (!gc.ChildReference || !parseItemNumber(item.name, k)) return nullptr;
    Object* places = gc.ChildReference->child(0);
    return places ? places->findDeep(std::to_string(k + gc.TotalObj)) : nullptr;
}
}  // namespace

bool isChallengeModel(int model) { return model >= 35 && model <= 39; }

// ---- ChallengeDrag ----------------------------------------------------------------------------

void ChallengeDrag::Awake() {
    setUpItem();
    rectTransform = &object();
    bottomOffset = 0;
    if (isTrancsperancy)
        if (auto* img = get<Image>()) img->alphaHitTestMinimumThreshold = 0.5f;
    SiblingIndex = object().siblingIndex();
}

void ChallengeDrag::defaultAngle() { takeRestAngle(); }

bool ChallengeDrag::challengeMode() const {
    GameController* gc = controller();
    return gc && isChallengeModel(gc->Cur_level);
}

void ChallengeDrag::RemovingItem() {
    inPlace = false;
    GameController* gc = controller();
    if (!gc) return;
    auto it = std::find(gc->Taken.begin(), gc->Taken.end(), object().name);
    if (it != gc->Taken.end()) gc->Taken.erase(it);
}

Object* ChallengeDrag::targetFor(const Object& x) const {
    GameController* gc = controller();
    Object* parent = x.parent();
    if (!gc || !gc->LevelReference || !parent) return nullptr;
    Object* group = gc->LevelReference->child(static_cast<size_t>(parent->siblingIndex()));
    if (!group) return nullptr;
    for (Object* c : group->children())
        if (c->name == object().name) return c;
    return nullptr;
}

void ChallengeDrag::OnPointerDown(PointerEventData& e) {
    Object& item = object();
    const bool challenge = challengeMode();
    if (challenge && n == 0) {
        mover_Object = item.localPosition();
        m_holder = item.parent();
        if (item.rect()) m_holderSize = item.rect()->size();
        n = 1;
    }
    m_tookOut = false;
    m_dragging = false;
    m_fromPlace = false;
    if (!playing()) return;
    GameController* gc = controller();
    pickSound();
    grabAt(e.position);

    m_tackBefore = gc->sequenceTack;
    const bool wasTaken = taken(*gc, item.name);
    if (!isSequence(*gc)) {
        m_tookOut = wasTaken;
        RemovingItem();
    } else {
        int a = 0;
        // A name that is not a number is never next in order; it is neither taken out nor frozen.
        if (parseItemNumber(item.name, a)) {
            if (gc->sequenceTack == a + 1) {
                gc->sequenceTack = a;
                m_tookOut = wasTaken;
                RemovingItem();
            } else if (a < gc->sequenceTack) {
                SeqPlaced = true;
            }
        }
    }
    // A challenge item taken off its place belongs to the shelf again until it is put back.
    if (challenge && m_tookOut && item.tag() != kOnShelf) {
        item.setTag(kOnShelf);
        m_fromPlace = true;
        if (Object* overlay = overlayFor(*gc, item)) overlay->setActive(true);
    }

    if (SeqPlaced) return;
    pickUp(0.75f, {1.1f, 1.1f, 1.1f});
}

void ChallengeDrag::OnBeginDrag(PointerEventData&) {
    // A frozen item, or one touched after the level ended, stays where it is.
    if (SeqPlaced || !playing()) return;
    m_dragging = true;
    Object& item = object();
    GameController* gc = controller();
    if (challengeMode()) {
        if (item.rect()) initialSize = m_fromPlace ? m_holderSize : item.rect()->size();
        if (Object* up = item.parent() ? item.parent()->parent() : nullptr) item.setParent(up, true);
        item.setAsLastSibling();
        if (Object* sizes = gc->LevelReference ? gc->LevelReference->child(0) : nullptr)
            for (Object* c : sizes->children())
                if (c->name == item.name && c->rect() && item.rect()) item.rect()->setSize(c->rect()->size());
        if (item.parent())
            if (Object* t = targetFor(*item.parent())) t->setActive(true);
    } else if (Object* t = targetFor(item)) {
        t->setActive(true);
    }
}

void ChallengeDrag::OnDrag(PointerEventData& e) {
    // A pointer that cannot be placed on the canvas leaves the item where it is.
    if (!SeqPlaced && playing()) followWithOffset(e.position);
}

void ChallengeDrag::OnPointerUp(PointerEventData&) {
    if (!playing() || SeqPlaced) return;
    z = -z;  // it keeps its angle
    letGo(false, false);
    SeqPlaced = false;
    // A tap on a placed item does not move it: it stays placed and counted.
    if (m_tookOut && !m_dragging) {
        if (GameController* gc = controller()) {
            gc->Taken.push_back(object().name);
            gc->sequenceTack = m_tackBefore;
            if (m_fromPlace) {
                object().setTag(kPlaced);
                if (Object* overlay = overlayFor(*gc, object())) overlay->setActive(false);
            }
        }
        m_tookOut = false;
        m_fromPlace = false;
    }
}

void ChallengeDrag::backToHolder() {
    Object& item = object();
    Object* home = nullptr;
    if (Object* p = item.parent())
        for (Object* c : p->children())
            if (c->name == "Image" && c != &item) {
                home = c;
                break;
            }
    // Taken off a place, the item no longer stands next to its holder: it goes back to its own.
    if (!home || (m_holder && home != m_holder.get())) home = m_holder.get();
    if (!home) return;
    item.setParent(home, true);
    if (item.rect()) item.rect()->setSize(initialSize);
    defaultAngle();
    // The first position in the holder, as a local position: it holds while the strip slides.
    tween::moveLocal(&item, mover_Object, 0.4f).ease("easeOutQuad");
}

void ChallengeDrag::OnEndDrag(PointerEventData&) {
    const bool lifted = m_dragging;
    m_dragging = false;
    if (!lifted) return;
    GameController* gc = controller();
    if (!gc) return;
    Object& item = object();
    if (challengeMode()) {
        if (item.tag() == kOnShelf) {
            backToHolder();
            // Taken off its place and not put back: the count drops now.
            if (m_fromPlace) writeCount(*gc);
        } else {
            if (Object* overlay = overlayFor(*gc, item)) overlay->setActive(false);
            writeCount(*gc);
        }
        m_fromPlace = false;
        m_tookOut = false;
        return;
    }
    if (SeqPlaced || !playing()) return;
    if (Object* t = targetFor(item)) t->setActive(false);
    m_tookOut = false;
    writeCount(*gc);
}

void ChallengeDrag::bind(Binder<ChallengeDrag>& b) {
    bindItem(b);
    bindRest(b);
    b.field("isTrancsperancy", &ChallengeDrag::isTrancsperancy)
        .field("ref_object", &ChallengeDrag::ref_object)
        .op("RemovingItem", &ChallengeDrag::RemovingItem);
}
ZENTLE_COMPONENT(ChallengeDrag)

// ---- ChallengeDrop ----------------------------------------------------------------------------

void ChallengeDrop::Awake() {
    gameController = findGameController();
    if (isTrancsperancy)
        if (auto* img = get<Image>()) img->alphaHitTestMinimumThreshold = 0.5f;
}

void ChallengeDrop::OnDrop(PointerEventData& e) {
    Object* dragged = e.pointerDrag.get();
    if (!dragged || !dragged->get<ChallengeDrag>()) return;
    GameController* gc = gameController ? gameController.get() : findGameController();
    if (!gc) return;
    if (!isSequence(*gc)) {
        if (dragged->name == object().name && !taken(*gc, dragged->name)) CollectingObj(*dragged);
        return;
    }
    int number = 0;
    if (!parseItemNumber(dragged->name, number)) return;
    sequence = number;
    if (dragged->name != object().name || sequence != gc->sequenceTack) return;
    if (!taken(*gc, dragged->name)) CollectingObj(*dragged);
    gc->sequenceTack += 1;
}

void ChallengeDrop::CollectingObj(Object& item) {
    GameController* gc = gameController ? gameController.get() : findGameController();
    auto* drag = item.get<ChallengeDrag>();
    if (gc && isChallengeModel(gc->Cur_level)) {
        item.setTag(kPlaced);
        // A placed item leaves the sliding strip: it stays on its place when the strip scrolls.
        item.setParent(&object(), true);
    }
    item.setSiblingIndex(drag ? drag->SiblingIndex : 0);
    // It keeps its touches: a placed item can be taken out again.
    mech::putInto(item, drag && drag->canvasGroup ? drag->canvasGroup.get() : item.get<CanvasGroup>(), object(), 0.5f, std::nullopt);
    if (drag) drag->inPlace = true;
    // Outside the challenges, loose items lie about the level: none may hide the placed one. (In
    // a challenge they wait on their strip, and a wrong drop goes back there.)
    if (!gc || !isChallengeModel(gc->Cur_level)) mech::uncoverPlaced(item, object().position());
    if (gc) gc->Taken.push_back(item.name);
}

void ChallengeDrop::bind(Binder<ChallengeDrop>& b) {
    b.field("isTrancsperancy", &ChallengeDrop::isTrancsperancy).field("sequence", &ChallengeDrop::sequence);
}
ZENTLE_COMPONENT(ChallengeDrop)

}  // namespace zentle
