// Starting the text machinery ahead of the first caption.
//
// Makes the run's Pango context on one of the runtime's workers and loads the
// default GUI font there (fontconfig, the font file, shaping data, the first
// glyphs), so calling this early lets that work overlap whatever the program
// does before it first draws text; the first caption waits for it, or does it
// itself when no worker has begun. Calls after the first do nothing.
#pragma once

#include "runtime/workers/worker_pool.h"

namespace kz::text {

void start_font_setup(workers::WorkerPool& workers);

}  // namespace kz::text
