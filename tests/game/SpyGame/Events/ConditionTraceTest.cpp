// The developer trace of conditions: while an Alt key is held, every evaluation logs each atom with its
// truth value, in the order of the atom texts.
#include "game/SpyGame/Events/CheckEvent.h"
#include "game/SpyGame/Events/OperationContext.h"
#include "support/capture_log.h"
#include "support/engine/headless_engine.h"

#include "platform/display/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Inject = Qorv::Platform::Test;

namespace {

class ConditionTrace : public QorvTest::HeadlessEngine {};

} // namespace

TEST_F(ConditionTrace, AltKeysLogEveryAtomOfEachEvaluation)
{
    MakeServers();
    OperationContext context;
    cCheckEvent condition;
    condition.Build(L"3 > 1 | 2 < 1 | !(0 == 0)", context, nullptr);
    QorvTest::CaptureLog log;
    const std::vector<std::wstring> trace = {L"Debug if: 0==0=1", L"Debug if: 2<1=0", L"Debug if: 3>1=1"};
    for (const std::uint8_t alt : {Qorv::Platform::Key::LMenu, Qorv::Platform::Key::RMenu}) {
        EXPECT_TRUE(condition.Evaluate());
        EXPECT_EQ(log.errors, std::vector<std::wstring>{});
        Inject::InjectKey(alt, true);
        input->Update();
        EXPECT_TRUE(condition.Evaluate());
        EXPECT_TRUE(condition.Evaluate());
        std::vector<std::wstring> twice = trace;
        twice.insert(twice.end(), trace.begin(), trace.end());
        EXPECT_EQ(log.errors, twice);
        log.Clear();
        Inject::InjectKey(alt, false);
        input->Update();
    }
}
