#include "engine/core/Task.h"

#include "engine/core/Log.h"

namespace engine::detail {
void ReportUnobservedTaskFault(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("task failed and nobody awaited it: ") + e.what());
    } catch (...) {
        Log::Error("task failed and nobody awaited it");
    }
}
} // namespace engine::detail
