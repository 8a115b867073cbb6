// The curve found as background work, handed back on the window's thread.
#include "desktop/picture/TraceWorker.h"

namespace tv {

bool TraceWorker::Find(std::shared_ptr<const TracePicture> picture, const CurveKey& key, Found found,
                       Progress progress)
{
    auto result = std::make_shared<std::optional<FoundCurve>>();
    BackgroundWork::Work work = [result, picture = std::move(picture), key, finder = m_finder](
                                    const std::function<bool(double)>& asked) {
        *result = FindCurveFor(picture, key, asked, finder);
    };
    BackgroundWork::Done done = [result, key, found = std::move(found)] {
        if (*result) {
            found(std::move(**result));
            return;
        }
        // A search that waited and then found no thread to run on.
        FoundCurve failed;
        failed.key = key;
        failed.curve.status = TraceStatus::TooMuchWork;
        found(std::move(failed));
    };
    return m_work.Run(std::move(work), std::move(done), std::move(progress));
}

} // namespace tv
