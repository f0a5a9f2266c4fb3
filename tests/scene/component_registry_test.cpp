/*
 * Checks the rules for registering component types: one name per type, one type per name, and a
 * field list that includes its base class's fields. Breaking a rule ends the process, so those
 * cases run as death tests, in a child process that can die without ending this one.
 */
#include <gtest/gtest.h>

#include "platform/scene/component_registry.h"

using namespace platform;

namespace {

class Gauge : public Behaviour {
public:
    int level = 0;
    template <class V>
    void Fields(V& v) {
        // The base list comes first, so "enabled" is covered along with "level".
        Behaviour::Fields(v);
        v("level", level);
    }
};

class OtherGauge : public Behaviour {};

// Lists its own field and forgets Gauge's, so "enabled" and "level" would never load or copy.
class ForgetfulGauge : public Gauge {
public:
    float rate = 0;
    template <class V>
    void Fields(V& v) {
        v("rate", rate);
    }
};

using ComponentRegistryDeathTest = ::testing::Test;

TEST_F(ComponentRegistryDeathTest, RegisteringAgainKeepsTheTypeAndAClashStopsTheRun) {
    ComponentType& first = RegisterComponent<Gauge>("Gauge");
    // Repeating the same pair is allowed and returns the same entry, not a copy.
    EXPECT_EQ(&RegisterComponent<Gauge>("Gauge"), &first);
    EXPECT_EQ(TypeRegistry::Find(typeid(Gauge)), &first);

    EXPECT_DEATH(RegisterComponent<OtherGauge>("Gauge"), "Component name \"Gauge\" is taken");
    EXPECT_DEATH(RegisterComponent<Gauge>("Meter"),
                 "Component type \"Gauge\" cannot take a second name, \"Meter\"");
}

TEST_F(ComponentRegistryDeathTest, AFieldsListThatSkipsItsBaseStopsTheRun) {
    EXPECT_DEATH(RegisterComponent<ForgetfulGauge>("ForgetfulGauge"),
                 "\"ForgetfulGauge\": its Fields must call its base class's Fields first");
    EXPECT_EQ(TypeRegistry::Find("ForgetfulGauge"), nullptr);
}

}  // namespace
