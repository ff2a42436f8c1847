// A fixture for tests that run over each of the four ways to the head-end.
#pragma once

#include "support/fixture.h"

namespace nexo {

enum class Transport { Serial, Usb, Modem, Tcp };

class OnTransport : public Fixture {
protected:
    // Makes the link use the transport; over TCP a Kobo 4 is added, and logged in to.
    void Use(Transport transport);
};

class OverEveryTransport : public OnTransport, public testing::WithParamInterface<Transport> {
protected:
    void SetUp() override { Use(GetParam()); }
};

const char* TransportName(Transport transport);
std::string NameOf(const testing::TestParamInfo<Transport>& info);

#define INSTANTIATE_OVER_EVERY_TRANSPORT(suite) \
    INSTANTIATE_TEST_SUITE_P(                   \
        EveryTransport, suite,                  \
        testing::Values(Transport::Serial, Transport::Usb, Transport::Modem, Transport::Tcp), NameOf)

}  // namespace nexo
