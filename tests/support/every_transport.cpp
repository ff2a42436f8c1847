#include "support/every_transport.h"

#include "core/link/kobo4_session.h"

namespace nexo {

void OnTransport::Use(Transport transport) {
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

const char* TransportName(Transport transport) {
    constexpr std::array kNames = {"Serial", "Usb", "Modem", "Tcp"};
    return kNames[static_cast<int>(transport)];
}

std::string NameOf(const testing::TestParamInfo<Transport>& info) {
    return TransportName(info.param);
}

}  // namespace nexo
