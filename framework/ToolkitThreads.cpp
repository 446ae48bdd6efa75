// SPDX-License-Identifier: GPL-3.0-or-later
#include "framework/ToolkitThreads.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QtGlobal>

#include <algorithm>
#include <memory>

bool ToolkitThreads::StartAll()
{
    static const bool started = [] {
        // The toolkit's raster painting splits fills and image conversions across the global
        // pool and waits for every part; the pool does not notice when a thread it starts
        // fails to run, so every thread is started now and none is let go when idle.
        QThreadPool* pool = QThreadPool::globalInstance();
        if (pool == nullptr)
            return false;
        const int count = std::clamp(QThread::idealThreadCount(), 1, kMaxThreads);
        pool->setExpiryTimeout(-1);
        pool->setMaxThreadCount(count);
        // Each task holds its thread until all have one, so that each gets a thread of its own.
        auto running = std::make_shared<QSemaphore>();
        auto release = std::make_shared<QSemaphore>();
        for (int i = 0; i < count; ++i)
            pool->start([running, release] {
                running->release();
                release->acquire();
            });
        const bool all = running->tryAcquire(count, kStartTimeoutMs);
        release->release(count);
        if (!all)
            qWarning("Could not start the drawing threads; painting may stall when memory is low.");
        return all;
    }();
    return started;
}
