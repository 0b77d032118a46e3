/*
 * Keeps one process-wide quality level in an atomic, starting at 2; negative levels become 0.
 */
#include "engine/render/QualitySettings.h"

#include <atomic>

namespace lurk {

namespace {
std::atomic<int> gLevel{2};
}

int QualitySettings::GetQualityLevel() { return gLevel.load(); }
void QualitySettings::SetQualityLevel(int level) { gLevel.store(level < 0 ? 0 : level); }

}  // namespace lurk
