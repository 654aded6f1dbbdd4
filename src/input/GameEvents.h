#pragma once
#include <utility>

// Invokes a callback (a std::function or anything testable for being set) with zero to four
// values when the callback is set; an unset callback costs nothing.
class GameEvents {
public:
    template <class Action, class... Values>
    static void Send(const Action& action, Values&&... values) {
        static_assert(sizeof...(Values) <= 4, "Send takes at most four values");
        if (action) action(std::forward<Values>(values)...);
    }
};
