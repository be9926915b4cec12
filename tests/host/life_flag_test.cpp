// The liveness flag: its tokens read false once the owner ends or goes; a
// flag set for a scope is cleared on leaving it while the owner lives.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/core/LifeFlag.h"

using namespace qv;

TEST(LifeFlag, TokensReadFalseOnceTheOwnerEndsOrGoes) {
  std::optional<TLifeFlag> flag(std::in_place);
  const TLifeToken before = flag->Token();
  EXPECT_TRUE(before);
  flag->End();
  EXPECT_FALSE(before);
  EXPECT_FALSE(flag->Token());

  flag.emplace();
  const TLifeToken held = flag->Token();
  EXPECT_TRUE(held);
  flag.reset();  // the token outlives the flag it came from
  EXPECT_FALSE(held);
}

TEST(LifeFlag, AScopedFlagIsClearedOnEveryWayOutUnlessItsOwnerWent) {
  struct Owner {
    TLifeFlag alive;
    bool busy = false;
  };
  auto owner = std::make_unique<Owner>();
  try {
    const TScopedFlag busy(owner->busy, owner->alive.Token());
    EXPECT_TRUE(owner->busy);
    throw 1;
  } catch (int) {
  }
  EXPECT_FALSE(owner->busy);
  {
    const TScopedFlag busy(owner->busy, owner->alive.Token());
    owner.reset();  // nothing of it may be written afterwards
  }
}
