#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace detail {
namespace {

// A timeline of tweens and callbacks. The sequence's own time ("local", eased) sweeps over its items:
// forwards in start order, backwards in reverse order; a callback fires when a sweep crosses it.
struct SequenceCore final : TweenCore {
    struct Item {
        TweenCore* tween = nullptr; // null for a callback (or a tween dropped when its target died)
        TweenCallback callback;
        double start = 0;
        double length = 0; // the tween's delay and all its loops
        double time = -1;  // the tween's own time, delay included; -1 until first reached
    };

    SequenceCore() {
        ease = Ease::Linear;
        isSequence = true;
    }

    void Startup() override { Lock(); }

    void Lock() {
        if (locked) return;
        locked = true;
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.start < b.start; });
    }

    // Only before it starts, and not once inside another sequence (which measured it when it was added).
    bool Buildable() const { return !locked && !touched && !valuesReady && !parent; }

    void Add(TweenCore& child, double at) {
        Adopt(child, *this);
        if (child.loops < 0) {
            Log::Warning("tween: infinite loops inside a sequence run once");
            child.loops = child.configuredLoops = 1;
        }
        Item item;
        item.tween = &child;
        item.start = at;
        item.length = child.delay + child.FullDuration();
        items.push_back(std::move(item));
        duration = std::max(duration, at + items.back().length);
        lastInsert = at;
    }

    void AddCallback(double at, TweenCallback fn) {
        Item item;
        item.callback = std::move(fn);
        item.start = at;
        items.push_back(std::move(item));
        duration = std::max(duration, at);
        lastInsert = at;
    }

    void Shift(double by) {
        for (Item& it : items)
            it.start += by;
        duration += by;
    }

    void BuryChildren() override {
        for (Item& it : items)
            if (it.tween) Bury(*it.tween);
    }

    void FireChildKills() override {
        for (Item& it : items) {
            if (!it.tween || !it.tween->TargetsAlive()) continue;
            it.tween->FireChildKills();
            Fire(*it.tween, &TweenCore::Extras::onKill);
        }
    }

    void Render(std::int64_t cycle, double position, bool fire) override {
        const std::uint32_t v = version;
        const bool back = loopType == LoopType::Yoyo && (cycle & 1);
        double local;
        if (position >= duration) {
            local = back ? 0 : duration;
        } else if (ease == Ease::Linear) {
            local = back ? duration - position : position;
        } else {
            const double t = position / duration;
            local = duration * Evaluate(ease, static_cast<float>(back ? 1 - t : t));
        }
        local = std::clamp(local, 0.0, duration);

        if (cycle < lastCycle) {
            Rewind();
            lastCycle = cycle;
        }
        while (lastCycle < cycle) {
            const bool backCycle = loopType == LoopType::Yoyo && (lastCycle & 1);
            if (!Sweep(backCycle ? 0 : duration, fire, v)) return;
            ++lastCycle;
            if (loopType != LoopType::Yoyo) Rewind();
        }
        if (!Sweep(local, fire, v)) return;
        if (!fire && local <= 0) includeStart = true;
    }

    // Puts every reached tween back at its start, last first, so the earliest start value shows.
    void Rewind() {
        for (std::size_t i = items.size(); i-- > 0;) {
            Item& it = items[i];
            if (!it.tween || it.time < 0) continue;
            if (!Alive(it)) continue;
            Seek(*it.tween, 0, false);
            it.time = 0;
        }
        lastLocal = 0;
        includeStart = true;
    }

    // Moves the local time from lastLocal to `to`; false when a callback moved or killed the sequence.
    bool Sweep(double to, bool fire, std::uint32_t v) {
        const double from = lastLocal;
        const bool inclusive = includeStart;
        includeStart = false;
        auto moved = [this, v] { return killed || version != v; };
        if (to >= from) {
            for (std::size_t i = 0; i < items.size(); ++i) {
                Item& it = items[i];
                if (it.start > to) break;
                if (!it.tween) {
                    const bool crossed = inclusive ? it.start >= from : it.start > from;
                    if (!crossed || !fire || !it.callback) continue;
                    lastLocal = it.start;
                    it.callback(); // items are fixed once the sequence has started
                    if (moved()) return false;
                    continue;
                }
                const double target = std::clamp(to - it.start, 0.0, it.length);
                if (it.time == target) continue;
                lastLocal = std::max(from, it.start);
                Drive(it, target, fire);
                if (moved()) return false;
            }
        } else {
            for (std::size_t i = items.size(); i-- > 0;) {
                Item& it = items[i];
                if (!it.tween) {
                    if (!fire || !it.callback || it.start < to || it.start >= from) continue;
                    lastLocal = it.start;
                    it.callback(); // items are fixed once the sequence has started
                    if (moved()) return false;
                    continue;
                }
                if (it.time < 0) continue;
                const double target = std::clamp(to - it.start, 0.0, it.length);
                if (it.time == target) continue;
                lastLocal = std::min(from, it.start + it.length);
                Drive(it, target, fire);
                if (moved()) return false;
            }
        }
        lastLocal = to;
        return true;
    }

    // A tween whose target died leaves the sequence, silently; the timeline keeps its length.
    bool Alive(Item& it) {
        if (it.tween->TargetsAlive()) return true;
        Bury(*it.tween);
        it.tween = nullptr;
        return false;
    }

    void Drive(Item& it, double target, bool fire) {
        if (!Alive(it)) return;
        TweenCore& t = *it.tween;
        it.time = target;
        const double inner = target - t.delay;
        if (inner < 0 && !t.valuesReady) return; // still in its own delay
        Seek(t, std::max(0.0, inner), fire);
    }

    std::vector<Item> items;
    double lastInsert = 0;
    bool locked = false;
    std::int64_t lastCycle = 0;
    double lastLocal = 0;
    bool includeStart = true; // the next forward sweep fires callbacks at its starting point
};

SequenceCore* Buildable(TweenCore* c) {
    if (!c || !c->isSequence) return nullptr;
    auto* seq = static_cast<SequenceCore*>(c);
    if (!seq->Buildable()) {
        Log::Warning("tween: a sequence cannot change once it has started or joined another");
        return nullptr;
    }
    return seq;
}

// The tween to add, if it can join `seq`: alive, on its own, not started, not `seq` or a sequence
// holding it.
TweenCore* Joinable(SequenceCore& seq, TweenCore* c) {
    if (!c) {
        Log::Warning("tween: an inactive tween cannot join a sequence");
        return nullptr;
    }
    if (c->parent) {
        Log::Warning("tween: a tween can belong to one sequence only");
        return nullptr;
    }
    for (const TweenCore* p = &seq; p; p = p->parent) {
        if (p == c) {
            Log::Warning("tween: a sequence cannot contain itself");
            return nullptr;
        }
    }
    if (c->touched || c->valuesReady) {
        Log::Warning("tween: a tween that has started cannot join a sequence");
        return nullptr;
    }
    return c;
}

} // namespace
} // namespace detail

using detail::SequenceCore;

Sequence Tweens::Sequence() {
    return detail::Register(std::make_unique<SequenceCore>())->SequenceHandle();
}

Sequence Sequence::Append(Tween tween) {
    if (auto* s = detail::Buildable(Core()))
        if (auto* c = detail::Joinable(*s, tween.Core())) s->Add(*c, s->duration);
    return *this;
}

Sequence Sequence::Join(Tween tween) {
    if (auto* s = detail::Buildable(Core()))
        if (auto* c = detail::Joinable(*s, tween.Core())) s->Add(*c, s->lastInsert);
    return *this;
}

Sequence Sequence::Insert(float at, Tween tween) {
    if (auto* s = detail::Buildable(Core()))
        if (auto* c = detail::Joinable(*s, tween.Core())) s->Add(*c, std::max(0.0f, at));
    return *this;
}

Sequence Sequence::Prepend(Tween tween) {
    if (auto* s = detail::Buildable(Core())) {
        if (auto* c = detail::Joinable(*s, tween.Core())) {
            s->Shift(c->delay + c->FullDuration());
            s->Add(*c, 0);
            std::rotate(s->items.begin(), s->items.end() - 1, s->items.end()); // first among equals
        }
    }
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) {
    if (auto* s = detail::Buildable(Core())) {
        s->lastInsert = s->duration;
        s->duration += std::max(0.0f, seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) {
    if (auto* s = detail::Buildable(Core())) {
        s->Shift(std::max(0.0f, seconds));
        s->lastInsert = 0;
    }
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback fn) {
    if (auto* s = detail::Buildable(Core())) s->AddCallback(s->duration, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float at, TweenCallback fn) {
    if (auto* s = detail::Buildable(Core())) s->AddCallback(std::max(0.0f, at), std::move(fn));
    return *this;
}

Sequence Sequence::JoinCallback(TweenCallback fn) {
    if (auto* s = detail::Buildable(Core())) s->AddCallback(s->lastInsert, std::move(fn));
    return *this;
}

} // namespace engine
