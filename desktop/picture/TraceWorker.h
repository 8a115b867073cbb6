// The tracer run on a worker thread while a progress box shows how far it has gone.
#pragma once

#include "picture/trace/OutlineTracer.h"

#include <memory>

class QWidget;

namespace tv {

// Traces picture on a thread of its own and returns its result; meanwhile
// the caller's thread keeps handling its events and, once the work has taken
// a moment, an application-modal progress box over parent shows it, whose
// Cancel stops the trace (the result is then Cancelled). The picture is
// shared, so nothing the worker reads can go away under it.
TracedOutline TraceWithProgress(QWidget* parent, int language, std::shared_ptr<const TracePicture> picture,
                                const TraceRequest& request);

} // namespace tv
