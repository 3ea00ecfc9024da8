#include "system/printer_fixture.h"

namespace tavrin::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Status {
  HRESULT read(Rig& rig, LONG actionId) {
    return rig.job->GetJobStatusEx(actionId, &uuid, &ready, &state, &position, &error, &done,
                                   &requested, &stripe, &contact, &contactless, &rig.alarm);
  }

  OutText uuid, state, position, stripe, contact, contactless;
  VARIANT_BOOL ready = 7;
  LONG error = 7, done = 7, requested = 7;
};

TEST(JobStatus, FollowsAJobToItsEnd) {
  Rig rig;
  const std::string uuid = rig.printCard().uuid;

  Status status;
  ASSERT_TRUE(ok(status.read(rig, rig.actionId)));
  EXPECT_EQ(status.state.str(), "in_progress");
  EXPECT_EQ(status.done, 0);
  ASSERT_TRUE(ok(status.read(rig, rig.actionId)));
  EXPECT_EQ(status.state.str(), "done_ok");
  EXPECT_EQ(status.uuid.str(), uuid);
  EXPECT_EQ(status.ready, VARIANT_TRUE);
  EXPECT_EQ(status.done, 1);
  EXPECT_EQ(status.requested, 1);

  _variant_t list;
  ASSERT_TRUE(ok(rig.job->GetJobList(&list, &rig.alarm)));
  EXPECT_THAT(textsOf(list), ElementsAre(HasSubstr(uuid)));
}

TEST(JobStatus, FailsWithItsReason) {
  Rig rig;
  rig.printCard();
  Status status;
  EXPECT_EQ(outcome(status.read(rig, 0)),
            invalidArgument("GetJobStatusEx", "Invalid 'actionID' value: 0."));
  EXPECT_EQ(outcome(status.read(rig, 99)),
            failure("GetJobStatusEx", 13003, "Job: Action ID not found.\r\n"));
  EXPECT_EQ(status.done, 0);
  EXPECT_EQ(outcome(rig.job->GetJobList(nullptr, &rig.alarm)),
            invalidArgument("GetJobList", "Argument 'jobList' is NULL."));

  _variant_t locked = byteArray(Bytes{1});
  SafeArrayLock(V_ARRAY(&locked));
  EXPECT_EQ(rig.job->GetJobList(&locked, &rig.alarm), DISP_E_ARRAYISLOCKED);
  SafeArrayUnlock(V_ARRAY(&locked));
}

}  // namespace
}  // namespace tavrin::test
