#pragma once

namespace spacehound {

// The palette colour a badge or a symbol takes by what it says.
enum class Tone { good, warning, secondary, accent };

} // namespace spacehound
