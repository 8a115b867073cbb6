// A trace on a QThread, its progress polled into a QProgressDialog.
#include "desktop/picture/TraceWorker.h"

#include "text/PictureTexts.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace tv {

TracedOutline TraceWithProgress(QWidget* parent, int language, std::shared_ptr<const TracePicture> picture,
                                const TraceRequest& request)
{
    // What the two threads share outlives both of them, whichever ends first.
    struct Shared {
        std::atomic<bool> cancel{false};
        std::atomic<int> done{0}; // thousandths
        TracedOutline result;
    };
    auto shared = std::make_shared<Shared>();

    QProgressDialog progress(QString::fromStdString(TraceTextFor(language, TraceText::Progress)),
                             QString::fromStdString(TraceTextFor(language, TraceText::Cancel)), 0, 1000, parent);
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setValue(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [shared] { shared->cancel = true; });

    QThread* worker = QThread::create([shared, picture = std::move(picture), request] {
        shared->result = TraceOutline(*picture, request, [&shared](double done) {
            shared->done = static_cast<int>(done * 1000.0);
            return !shared->cancel.load();
        });
    });
    QEventLoop loop;
    // Queued to this thread, so a worker that ends at once still ends the loop.
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, &progress, [&] {
        // cancel() called on the box, not only its button, counts too.
        if (progress.wasCanceled())
            shared->cancel = true;
        else
            progress.setValue(shared->done.load());
    });
    worker->start();
    tick.start();
    loop.exec();
    worker->wait();
    delete worker;
    return shared->cancel || progress.wasCanceled() ? TracedOutline{TraceStatus::Cancelled, {}, 0} : shared->result;
}

} // namespace tv
