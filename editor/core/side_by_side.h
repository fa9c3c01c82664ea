#pragma once

#include <exception>
#include <thread>

namespace quorvel {

/// Runs `first` here and `second` on a thread of its own where the machine
/// has a second core, else one after the other. Returns when both have ended;
/// an exception of either is thrown then, the first one's before the second's.
template <class First, class Second> void RunSideBySide(First&& first, Second&& second) {
    if (std::thread::hardware_concurrency() < 2) {
        first();
        second();
        return;
    }
    std::exception_ptr secondFailure;
    std::exception_ptr firstFailure;
    {
        std::jthread helper([&] {
            try {
                second();
            } catch (...) {
                secondFailure = std::current_exception();
            }
        });
        try {
            first();
        } catch (...) {
            firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
    if (secondFailure)
        std::rethrow_exception(secondFailure);
}

} // namespace quorvel
