#pragma once

#include <tl/expected.hpp>

#include "SpacehoundCore/Error.hpp"

namespace spacehound {

// Failure is normal in a disk tool (an unreadable folder, a vanished entry, another device), so operations
// return their error as a value. Modules with their own typed error (ScanError, TrashServiceError …) name
// it as the second argument; everything else uses Error. When GCC enables <expected> for our standard
// this alias moves to std::expected.
template <class T, class E = Error> using Result = tl::expected<T, E>;

template <class E> [[nodiscard]] auto failure(E&& error)
{
    return tl::make_unexpected(std::forward<E>(error));
}

} // namespace spacehound
