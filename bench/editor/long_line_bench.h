#pragma once

namespace quorvel {

/// A key on one very long line against the same key on a short line, through
/// the widget: typing and arrow keys, each with the repaint it causes.
void RegisterLongLineBenchmarks();

} // namespace quorvel
