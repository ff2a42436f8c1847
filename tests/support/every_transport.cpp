#include "support/every_transport.h"

#include "core/link/kobo4_session.h"

namespace nexo {

void OverEveryTransport::SetUp() {
    const Transport transport = GetParam();
    if (transport == Transport::Usb)
        link.interfaceName = DeviceLink::kUsbInterfaceName;
    if (transport == Transport::Modem) {
        link.modemLine = ports.OpenSerial("COM2").line;
        link.modemRemoteActive = true;
    }
    if (transport == Transport::Tcp) {
        AddNetworkController();
        ASSERT_TRUE(LoginToKobo4(link).Ok());
    }
}

std::string NameOf(const testing::TestParamInfo<Transport>& info) {
    constexpr std::array kNames = {"Serial", "Usb", "Modem", "Tcp"};
    return kNames[static_cast<int>(info.param)];
}

}  // namespace nexo
