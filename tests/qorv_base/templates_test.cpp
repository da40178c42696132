/*
 * Exercises three class templates through small sample types: a singleton base that records its
 * one living instance, a base that blocks copying, and a factory that creates objects by word. The
 * factory is used through static calls, so registrations belong to the template instantiation and
 * not to an object. The singleton record follows the instance's lifetime, so each singleton test
 * needs any earlier aManager to be gone.
 */
#include "qorv_base/templates/a_obj_factory.h"
#include "qorv_base/templates/a_singleton.h"
#include "qorv_base/templates/a_uncopyable.h"
#include "support/capture_log.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace Qorv::Sample {
class aManager : public Templates::aSingleton<aManager> {
public:
    int value = 7;
};

// Factory products are held and destroyed through this base, which is why the destructor must be
// virtual.
struct aShape {
    virtual ~aShape() = default;
    virtual const wchar_t* Name() const = 0;
};
struct aCircle : aShape {
    const wchar_t* Name() const override { return L"circle"; }
};
struct aSquare : aShape {
    const wchar_t* Name() const override { return L"square"; }
};
} // namespace Qorv::Sample

using Qorv::Sample::aManager;

TEST(Singleton, RecordsTheInstanceAndClearsItOnDestruction)
{
    EXPECT_EQ(aManager::GetSingletonPtr(), nullptr);
    {
        aManager manager;
        EXPECT_EQ(aManager::GetSingletonPtr(), &manager);
        EXPECT_EQ(aManager::GetSingleton().value, 7);
    }
    EXPECT_EQ(aManager::GetSingletonPtr(), nullptr);
    aManager again; // a new instance may follow once the first is gone
    EXPECT_EQ(aManager::GetSingletonPtr(), &again);
}

TEST(Singleton, SecondInstanceLogsRefObjectAssertionAndThrows)
{
    QorvTest::CaptureLog log;
    aManager first;
    // The constructor throws, so the second object never comes to exist and its destructor cannot
    // clear the record of the first.
    EXPECT_THROW({ aManager second; }, Qorv::aException);
    ASSERT_EQ(log.errors.size(), 1u);
    // rfind with position 0 returns 0 only for a matching prefix. The text stops before the line
    // number, so edits to a_singleton.h do not disturb it.
    EXPECT_EQ(log.errors[0].rfind(L"Qorv::Templates::aSingleton<class Qorv::Sample::aManager>::aSingleton: "
                                  L"!refObject (a_singleton.h, line ",
                                  0),
              0u)
        << std::string(log.errors[0].begin(), log.errors[0].end());
    EXPECT_EQ(aManager::GetSingletonPtr(), &first); // the first keeps its record
}

TEST(Uncopyable, HasNoCopyOperations)
{
    struct aThing : Qorv::Templates::aUncopyable {};
    EXPECT_FALSE(std::is_copy_constructible_v<aThing>);
    EXPECT_FALSE(std::is_copy_assignable_v<aThing>);
}

TEST(ObjFactory, RegistersOnceAndCreatesByWordIgnoringCase)
{
    using Factory = Qorv::Templates::aObjFactory<Qorv::Sample::aShape>;
    EXPECT_TRUE(Factory::RegisterType<Qorv::Sample::aCircle>(L"Circle"));
    EXPECT_FALSE(Factory::RegisterType<Qorv::Sample::aSquare>(L"CIRCLE")); // word taken: unchanged
    EXPECT_TRUE(Factory::Register(L"square", [] { return std::make_unique<Qorv::Sample::aSquare>(); }));

    // Getting a circle shows that the refused registration of aSquare under the same word replaced
    // nothing.
    auto circle = Factory::Create(L"circle");
    ASSERT_TRUE(circle);
    EXPECT_STREQ(circle->Name(), L"circle");
    EXPECT_STREQ(Factory::Create(L"SQUARE")->Name(), L"square");
    EXPECT_EQ(Factory::Create(L"triangle"), nullptr);
}

TEST(ObjFactory, ExactOrderingKeepsCaseApart)
{
    // A local base type gives this factory an instantiation of its own, apart from the aShape one.
    // With std::less, "Word" and "word" are different keys.
    struct aBase {
        virtual ~aBase() = default;
    };
    using Factory = Qorv::Templates::aObjFactory<aBase, std::less<std::wstring>>;
    EXPECT_TRUE(Factory::RegisterType<aBase>(L"Word"));
    EXPECT_TRUE(Factory::IsRegistered(L"Word"));
    EXPECT_FALSE(Factory::IsRegistered(L"word"));
    EXPECT_EQ(Factory::Create(L"word"), nullptr);
}
