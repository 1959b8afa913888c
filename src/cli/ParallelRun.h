#pragma once
#include <cstdint>
#include <vector>

namespace s::image::gui::dialogs::pellory {
class ConversionTask;
class IStatusSink;
}

namespace s::cli {

// A conversion run on several threads, with the outputs named exactly as
// one thread names them: entries that want the same output name (the same
// file given twice, say) form one chain, converted in list order by one
// worker, so the first of them gets the plain name and the next the
// counters, as in a run on one thread. Chains run side by side.
class ParallelRun {
public:
    // Converts every entry of task's list, telling sink (which must take
    // events from several threads) as the task's own run does.
    static void run(s::image::gui::dialogs::pellory::ConversionTask& task, s::image::gui::dialogs::pellory::IStatusSink& sink, int32_t workers);

    // The chains of the list's entries: indexes grouped by output name key,
    // each group in list order, the groups in order of their first entry.
    static std::vector<std::vector<int32_t>> chains(s::image::gui::dialogs::pellory::ConversionTask& task);
};

}  // namespace s::cli
