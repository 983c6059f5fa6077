#pragma once
// A control array: controls (or menus, timers) of one name told apart by Index. Members made at
// design time are added with Add; Load makes a new member at run time as a copy of the lowest
// member (a new control starts hidden, a new menu item sits after its predecessor by index), and
// Unload removes one made by Load. Handlers connected through the array receive the Index first:
//
//     cmdZoom.connect(&ui::Control::Click, [this](int16_t Index) { cmdZoom_Click(Index); });
//     picTool.connect(&ui::Control::MouseDown,
//                     [this](int16_t Index, int16_t Button, int16_t Shift, float X, float Y) { ... });
//
// and reach members added or loaded later as well.
#include "platform/ui/CloneTag.h"
#include "platform/ui/Event.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <type_traits>
#include <vector>

namespace ui {

template <class T> class ControlArray {
public:
    explicit ControlArray(const QString &name) : name_(name) {}
    ControlArray(const ControlArray &) = delete;
    ControlArray &operator=(const ControlArray &) = delete;

    QString Name() const { return name_; }

    // A member made at design time: T(parent, name, extra...).
    template <class P, class... X> T &Add(int16_t index, P &parent, X &&...extra) {
        auto c = std::make_unique<T>(parent, name_, std::forward<X>(extra)...);
        c->setIndex(index);
        T &ref = *c;
        items_[index] = std::move(c);
        designTime_.insert(index);
        for (const auto &b : binders_)
            b(ref, index);
        return ref;
    }

    // Makes member index as a copy of the lowest member; false when it exists or the array is empty.
    bool Load(int16_t index) {
        if (items_.count(index) || items_.empty())
            return false;
        const T &proto = *items_.begin()->second;
        auto c = std::make_unique<T>(proto, CloneTag{});
        c->setIndex(index);
        if constexpr (requires(T & t, const T &o) { t.placeAfter(o); }) {
            const T *before = nullptr;
            for (const auto &[i, m] : items_)
                if (i < index)
                    before = m.get();
            if (before)
                c->placeAfter(*before);
        }
        T &ref = *c;
        items_[index] = std::move(c);
        for (const auto &b : binders_)
            b(ref, index);
        return true;
    }

    // Removes a member made by Load; false for design-time members and missing ones.
    bool Unload(int16_t index) {
        if (!items_.count(index) || designTime_.count(index))
            return false;
        items_.erase(index);
        return true;
    }

    bool Exists(int16_t index) const { return items_.count(index) != 0; }
    T *Item(int16_t index) const {
        const auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second.get();
    }
    // The member of that index; asking for one that does not exist is a programming error.
    T &operator()(int16_t index) const {
        T *c = Item(index);
        if (!c)
            qFatal("control array %s has no element %d", qPrintable(name_), int(index));
        return *c;
    }
    T &operator[](int16_t index) const { return (*this)(index); }
    int Count() const { return int(items_.size()); }
    int16_t LBound() const { return items_.empty() ? int16_t(0) : items_.begin()->first; }
    int16_t UBound() const { return items_.empty() ? int16_t(-1) : items_.rbegin()->first; }
    std::vector<int16_t> Indexes() const {
        std::vector<int16_t> out;
        for (const auto &[i, m] : items_)
            out.push_back(i);
        return out;
    }
    // Each member in the order of the indexes.
    template <class F> void forEach(F f) const {
        for (const auto &[i, m] : items_)
            f(*m);
    }

    // Connects a handler to an event of every member (now and later); the handler receives the
    // member's Index before the event's own arguments.
    template <class C, class... A, class F> void connect(Event<A...> C::*ev, F f) {
        static_assert(std::is_base_of_v<C, T>, "the event is not a member of the array's type");
        auto binder = [ev, f](T &c, int16_t index) {
            (static_cast<C &>(c).*ev).connect([f, index](A... a) { f(index, a...); });
        };
        for (const auto &[i, m] : items_)
            binder(*m, i);
        binders_.push_back(binder);
    }

private:
    QString name_;
    std::map<int16_t, std::unique_ptr<T>> items_;
    std::set<int16_t> designTime_;
    std::vector<std::function<void(T &, int16_t)>> binders_;
};

} // namespace ui
