/*
 * Runs a task's conversions on several threads. chains groups the list's indexes by
 * ConversionTask::outputNameKey, and run hands whole chains to workers through one shared atomic
 * counter, so the entries of a chain keep their list order on one thread. The calling thread also
 * works, and the sink hears started before any conversion and ended only after every thread has
 * joined.
 */
#include "cli/ParallelRun.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <unordered_map>

#include "dialogs/pellory/ConversionTask.h"
#include "dialogs/pellory/IStatusSink.h"
#include "str/strbuffer/StrBuffer.h"

namespace s::cli {

using s::image::gui::dialogs::pellory::ConversionTask;
using s::image::gui::dialogs::pellory::IStatusSink;
using s::image::gui::dialogs::pellory::RunStatus;

std::vector<std::vector<int32_t>> ParallelRun::chains(ConversionTask& task)
{
    std::vector<std::u16string> paths;
    {
        // The paths are copied under the list lock, so the keys are built without holding it.
        s::thread::Lock lock(task.listLock());
        for (int32_t i = 0; i < task.fileList().count(); ++i)
            paths.emplace_back(task.fileList().at(i).view());
    }
    std::vector<std::vector<int32_t>> result;
    std::unordered_map<std::u16string, size_t> chainOfKey;
    for (size_t i = 0; i < paths.size(); ++i) {
        // emplace keeps the first chain number for a key. For example, a.jpg, b.png, A.JPG give
        // chains {0, 2} and {1}.
        const auto found = chainOfKey.emplace(ConversionTask::outputNameKey(paths[i]), result.size());
        if (found.second)
            result.emplace_back();
        result[found.first->second].push_back(static_cast<int32_t>(i));
    }
    return result;
}

void ParallelRun::run(ConversionTask& task, IStatusSink& sink, int32_t workers)
{
    const std::vector<std::vector<int32_t>> work = chains(task);
    task.startCounting();
    sink.sendStatus(RunStatus::started());
    std::atomic<size_t> nextChain{0};
    auto worker = [&]() {
        // Each post-increment claims a chain no other worker gets; a worker stops at the first
        // number past the end.
        for (size_t c = nextChain++; c < work.size(); c = nextChain++) {
            for (int32_t index : work[c]) {
                if (task.isCancelRequested())
                    return;
                task.convertEntry(index);
            }
        }
    };
    // For example, 3 chains and 8 workers give 3 threads: two spawned plus this one. With no
    // chains, no thread is spawned and worker() finds nothing.
    const size_t threads = std::min(work.size(), static_cast<size_t>(std::max(workers, 1)));
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();  // this thread is one of the workers
    for (std::thread& thread : pool)
        thread.join();
    sink.sendStatus(RunStatus::ended());
}

}  // namespace s::cli
