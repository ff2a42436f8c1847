// The bus controller, Kobo 1 to Kobo 4.
#pragma once

#include "simulator/device.h"

namespace nexo::sim {

// Blocks by the index with which they are written and read.
using Blocks = std::map<int, Bytes>;

// What a Kobo 4 offers over the network.
struct NetworkService {
    std::string user = "admin";
    std::string password = "secret";
    std::vector<int> lowestProgramVersion = {7, 0, 0};  // Empty: the login reply names none.
    bool updating = false;
    bool initialising = false;
    std::string nextTimeSharedChannel;          // "DDMMYYYYhhmm", or empty for none.
    std::optional<std::uint32_t> projectStamp;  // Of the stored project.
    std::map<std::string, Bytes> files;
};

class Controller : public Device {
public:
    explicit Controller(int generation);

    int Generation() const { return idCode - 0x1000; }

    // The code that a caller by modem must send: the first eight bytes of the setup.
    std::string IdentCode() const;
    void SetIdentCode(std::string_view code);

    Bytes setup;
    Bytes unitAddresses;
    Bytes splitterAddresses;
    Blocks cardTypes;  // By base-unit index.
    Blocks patterns;
    Blocks smsNumbers;
    Blocks infoTexts;
    Bytes emailService;
    Blocks emailAddresses;

    Bytes nitHeader = Bytes(11);
    Blocks staticNit;
    Blocks lcn;
    Blocks externalQam;
    Blocks networkName;
    std::vector<Bytes> nitSections;  // The NIT on air.

    NetworkService network;

private:
    Reply AnswerOwnCommand(const Request& request) override;
    std::optional<Reply> AnswerFromBlocks(const Request& request);
    Reply ReadNitSection(const Request& request) const;
};

}  // namespace nexo::sim
