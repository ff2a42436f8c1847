/*
 * Exchanges XML documents with a card in checked blocks and keeps the written sections. Answer
 * verifies the CRC, and TakeBlock collects text until a closing read or write tag arrives. A write
 * updates the stored sections; a read builds an answer, which the other side then fetches piece by
 * piece with one-byte polls.
 */
#include "simulator/xml_memory.h"

#include <cstdlib>
#include <utility>

#include "simulator/xml_sections.h"

namespace nexo::sim {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kCrcSize = 4;
constexpr auto kNowhere = std::string::npos;

// Blocks of a single byte.
constexpr std::uint8_t kTaken = 0;
constexpr std::uint8_t kRefused = 1;
constexpr std::uint8_t kPollNext = 0;
constexpr std::uint8_t kPollAgain = 1;

struct Section {
    std::string name;
    int number;
    std::string content;
};

std::vector<Section> SectionsOf(const std::string& document, const std::string& rootTag) {
    std::vector<Section> sections;
    std::size_t position = document.find(rootTag);
    // Each round resumes at the closing tag of the last section, so nested elements stay part of
    // its content. The root's own closing tag ends the loop: its name starts with a slash, and no
    // closing tag for that is found.
    while (position != kNowhere && (position = document.find('<', position + 1)) != kNowhere) {
        const std::size_t tagEnd = document.find('>', position);
        const std::string tag = document.substr(position + 1, tagEnd - position - 1);
        const std::string name = tag.substr(0, tag.find(' '));
        const std::size_t quote = tag.find('"');
        position = document.find("</" + name + ">", tagEnd);
        if (position != kNowhere) {
            // The number is taken from the first quoted value; atoi stops at the closing quote.
            // Without a quote it is 0.
            sections.push_back({name, quote == kNowhere ? 0 : std::atoi(tag.c_str() + quote + 1),
                                document.substr(tagEnd + 1, position - tagEnd - 1)});
        }
    }
    return sections;
}

}  // namespace

std::uint32_t XmlCrc(ByteSpan bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (const std::uint8_t byte : bytes) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (crc & 1 ? 0xEDB88320 : 0);
    }
    return ~crc;
}

Reply XmlMemory::Answer(const CardState& card, const Request& request) {
    const Bytes& frame = request.data;
    if (frame.size() < 1 + kCrcSize)
        return Reply::Status(status::kBadBlock);
    const Bytes block = Slice(frame, 1, frame.size() - 1 - kCrcSize);
    // A damaged block is refused before it touches any state, so it can simply be sent again.
    const bool intact = From(frame, 1 + block.size()) == Packer().Long(XmlCrc(block)).Done();
    const Bytes answer = intact ? TakeBlock(card, block) : Bytes{kRefused};
    return Reply::Data(Packer().Byte(frame[0]).Add(answer).Long(XmlCrc(answer)).Done());
}

Bytes XmlMemory::TakeBlock(const CardState& card, const Bytes& block) {
    if (block == Bytes{kPollNext})
        return NextPiece();
    if (block == Bytes{kPollAgain})
        return piece_;

    const std::string text(block.begin(), block.end());
    if (text.starts_with("<?xml"))
        received_.clear();
    received_ += text;
    // Searches all the text so far, because a tag may be cut in two by a block boundary.
    const bool isRead = received_.find("</read>") != kNowhere;
    if (!isRead && received_.find("</write>") == kNowhere)
        return {kTaken};

    const std::string& document = documents.emplace_back(std::exchange(received_, {}));
    if (isRead) {
        answer_ = BytesOf(AnswerDocument(card, document));
        spoilAnswer(answer_);
        return NextPiece();
    }
    for (const auto& [name, number, content] : SectionsOf(document, "<write>"))
        sections[{name, number}] = content;
    return {kTaken};
}

Bytes XmlMemory::NextPiece() {
    // Takes the piece off the front of answer_ and keeps it in piece_, from which kPollAgain
    // repeats it without advancing.
    piece_ = From(answer_, 0, kBlockSize);
    answer_ = From(answer_, kBlockSize);
    return piece_;
}

std::string XmlMemory::AnswerDocument(const CardState& card, const std::string& request) const {
    std::string answer = "\n";
    for (const Section& wanted : SectionsOf(request, "<read>")) {
        const auto stored = sections.find({wanted.name, wanted.number});
        const std::string content =
            stored != sections.end() ? stored->second : "\n" + OwnSection(card, wanted.name, wanted.number);
        answer += XmlElement(wanted.name, content, wanted.number);
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n" + XmlElement("read", answer);
}

}  // namespace nexo::sim
