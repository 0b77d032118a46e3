/*
 * Guards writes to the analytics fields and saves them. Counters go through StoreAboveZero, while
 * the two versions accept any number. ReadSave fills the fields directly, so loaded values do not
 * pass the setters' checks.
 */
#include "game/data/UserAnalysic.h"

#include "game/data/DataRandom.h"

#include "game/data/SaveText.h"

namespace lurk {

namespace {
// Compares the new value with zero, not with the size of the stored one: 0 and -1 are ignored,
// while 5 replaces 8.
template <typename T>
void StoreAboveZero(T& field, T value) {
  if (value > 0 && value != field) field = value;
}
}  // namespace

void UserAnalysic::VersionInstall(int value) {
  if (value != versionInstall) versionInstall = value;
}
void UserAnalysic::VersionCurrent(int value) {
  if (value != versionCurrent) versionCurrent = value;
}
void UserAnalysic::Session(int value) { StoreAboveZero(session, value); }
void UserAnalysic::TotalPlay(std::int64_t value) { StoreAboveZero(totalPlay, value); }
void UserAnalysic::TotalTimePlay(std::int64_t value) { StoreAboveZero(totalTimePlay, value); }
void UserAnalysic::TotalAdInterstitial(std::int64_t value) { StoreAboveZero(totalAdInterstitial, value); }
void UserAnalysic::TotalAdRewarded(std::int64_t value) { StoreAboveZero(totalAdRewarded, value); }
void UserAnalysic::TotalAdBanner(std::int64_t value) { StoreAboveZero(totalAdBanner, value); }

// An empty text means no group yet, so the draw happens once and is then kept by the save. The
// index must be 0, 1 or 2 to stay inside kGroups.
const std::string& UserAnalysic::ABTesting() {
  if (abTesting.empty()) {
    static constexpr const char* kGroups[] = {"A", "B", "C"};
    abTesting = kGroups[DataRandom::Range(0, 3)];
  }
  return abTesting;
}

// Works only while no group is set; after a draw or a loaded group the call changes nothing.
void UserAnalysic::ABTesting(const std::string& value) {
  if (!value.empty() && abTesting.empty()) abTesting = value;
}

// An empty value cannot erase a known source, but unlike the group a later non-empty one replaces
// it.
void UserAnalysic::Source(const std::string& value) {
  if (!value.empty() && value != source) source = value;
}

}  // namespace lurk

namespace lurk {

void UserAnalysic::WriteSave(SaveNode& r) const {
  UserBase::WriteSave(r);
  r.Put("versionInstall", versionInstall);
  r.Put("versionCurrent", versionCurrent);
  r.Put("session", session);
  r.Put("totalPlay", totalPlay);
  r.Put("totalTimePlay", totalTimePlay);
  r.Put("totalAdInterstitial", totalAdInterstitial);
  r.Put("totalAdRewarded", totalAdRewarded);
  r.Put("totalAdBanner", totalAdBanner);
  PutText(r, "abTesting", abTesting);
  PutText(r, "source", source);
}

void UserAnalysic::ReadSave(const SaveNode& r) {
  UserBase::ReadSave(r);
  r.Get("versionInstall", versionInstall);
  r.Get("versionCurrent", versionCurrent);
  r.Get("session", session);
  r.Get("totalPlay", totalPlay);
  r.Get("totalTimePlay", totalTimePlay);
  r.Get("totalAdInterstitial", totalAdInterstitial);
  r.Get("totalAdRewarded", totalAdRewarded);
  r.Get("totalAdBanner", totalAdBanner);
  r.Get("abTesting", abTesting);
  r.Get("source", source);
}

}  // namespace lurk
