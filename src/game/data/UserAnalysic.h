// The analytics layer of the player profile: versions, sessions, play and ad counters, the A/B
// group and the install source. Counters only move forward: zero and negative writes are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/UserBase.h"

namespace lurk {

class UserAnalysic : public UserBase {
 public:
  static constexpr std::string_view SaveTypeName = "UserAnalysic";

  int VersionInstall() const { return versionInstall; }
  void VersionInstall(int value);
  int VersionCurrent() const { return versionCurrent; }
  void VersionCurrent(int value);
  int Session() const { return session; }
  void Session(int value);
  std::int64_t TotalPlay() const { return totalPlay; }
  void TotalPlay(std::int64_t value);
  std::int64_t TotalTimePlay() const { return totalTimePlay; }
  void TotalTimePlay(std::int64_t value);
  std::int64_t TotalAdInterstitial() const { return totalAdInterstitial; }
  void TotalAdInterstitial(std::int64_t value);
  std::int64_t TotalAdRewarded() const { return totalAdRewarded; }
  void TotalAdRewarded(std::int64_t value);
  std::int64_t TotalAdBanner() const { return totalAdBanner; }
  void TotalAdBanner(std::int64_t value);
  // Draws the player's group ("A", "B" or "C") on first read; the first group sticks.
  const std::string& ABTesting();
  void ABTesting(const std::string& value);
  const std::string& Source() const { return source; }
  void Source(const std::string& value);

  void WriteSave(SaveNode& record) const;
  void ReadSave(const SaveNode& record);

  // Fields are public so the save file and the support dump see every one of them; game code
  // goes through the properties above.
  int versionInstall = 0;
  int versionCurrent = 0;
  int session = 0;
  std::int64_t totalPlay = 0;
  std::int64_t totalTimePlay = 0;
  std::int64_t totalAdInterstitial = 0;
  std::int64_t totalAdRewarded = 0;
  std::int64_t totalAdBanner = 0;
  std::string abTesting;
  std::string source;
};

}  // namespace lurk
