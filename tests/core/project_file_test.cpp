/*
 * Saves and loads project files through WriteProjectFile and ReadProjectFile and checks the bytes,
 * the resulting project and the messages shown. Input comes from two sources: a project that was
 * just saved, often with a few bytes changed afterwards, or a layout of an older format version
 * that HandBuilt assembles. Saving goes through the fixture's link and loading writes into the
 * fixture's project, so a round trip has to copy or reset the project between the two. The
 * prompter collects messages across loads, which is why loops clear it before each case. A
 * rejected value is expected in one of two ways: the whole file is refused and the project stays
 * as it was, or the part is left out and named while the rest loads.
 */
#include "core/files/project_file.h"

#include <QFileInfo>

#include <random>

#include "core/link/replacements.h"
#include "core/project/card_stream_record.h"
#include "support/fixture.h"
#include "support/transcoder_sample.h"

namespace nexo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The line break before the heading belongs to the section, so contents are joined without a
// separator. The first section of a file has none before it and is therefore written out by hand.
std::string Section(const std::string& heading, const std::string& contents) {
    return "\r\n[" + heading + "]\r\n" + contents;
}

// Bytes that tell where they came from, and that are never zero.
char Mark(int position) {
    // The marks run from 1 to 199 and then repeat: position 198 gives 199, position 199 gives 1
    // again, and 256 gives 58. Two positions share a mark only if they lie a multiple of 199
    // apart, so a field read a few bytes off shows up, and a zero after loading can't have come
    // from marked bytes.
    return static_cast<char>(position % 199 + 1);
}

std::string Marked(int size) {
    std::string bytes;
    while (std::ssize(bytes) < size)
        bytes += Mark(bytes.size());
    return bytes;
}

// Returns char, like Mark, so that marks above 127 compare equal whether or not char is signed.
char ByteOf(const Record auto& record, int position) {
    return static_cast<char>(BytesOf(record)[position]);
}

// A file of two units, put together by hand.
struct HandBuilt {
    char version;
    // The sizes are those of one section's contents in bytes, without the heading. They differ
    // between format versions, and the loader has to cope with each combination used below.
    int unitSize;
    int cardSize;
    int controllerSize;

    // Builds the sections in file order: project data, then for each unit its own section, eight
    // cards, the multiswitch and a bus controller, and finally the two sections at the end. It
    // adds no [Store information], so a load must also succeed without one.
    std::string Text() const {
        std::string record(824, '\0');
        record[0] = version;
        // The number of units, which has to match the two names in the loop below: a count larger
        // than the units present makes a load fail on the missing one.
        record[128] = 2;
        record[227] = 3;
        record[244] = 100;
        record.replace(781, 4, "user");
        // This is the savePassword field. 13 is above 1, so a load is expected to turn it into 0.
        record[816] = 13;
        std::string unit(unitSize, '\0');
        // The German words for a free input and a free channel, placed where the names are stored.
        // Loading is expected to give "open" and "free" for them.
        unit.replace(4, 8, "unbelegt");
        std::string card = Marked(cardSize);
        // The length is given because the text holds a zero byte, at which a plain literal would
        // end. The byte after it is not zero, so a name read past its terminator would show.
        card.replace(21, 6, std::string("frei\0\x70", 6));

        std::string text = "[Projektdaten]\r\n" + record;
        for (const std::string name : {"1. Einheit", "2. Einheit"}) {
            text += Section(name, unit);
            for (int slot = 1; slot <= 8; ++slot)
                text += Section(name + " / " + std::to_string(slot) + ". Karte", card);
            text += Section(name + " / Multischalterdaten", Marked(56));
            text += Section("Buscontroller", Marked(controllerSize));
        }
        // The first byte is the bus address of the first splitter, 31. Whether it arrives depends
        // on the version: 'F' takes it, '5' leaves the address at 0.
        return text + Section("Fenna", '\x1F' + std::string(1439, '\0')) +
               Section("SW-Informationen", Marked(920));
    }
};

class ProjectFile : public Fixture {
protected:
    // Saves the current project and returns the file's bytes. Saving also writes the stamp into
    // the project, so a copy meant for comparison has to be taken afterwards. The check is an
    // EXPECT because an ASSERT can't be used in a function that returns a value.
    std::string Saved(bool withSegments = false) {
        EXPECT_TRUE(WriteProjectFile(link, folder.Path("saved.ksx"), withSegments));
        return ReadFile("saved.ksx");
    }

    // Writes the contents to a file first and reads that. The name matters, since the project
    // takes its path from it.
    std::optional<LoadedProject> Load(const std::string& contents, const QString& name = "other.ksx") {
        return ReadProjectFile(project, WriteFile(name, contents), prompter);
    }

    // The last card that HandBuilt writes. Its contents are right only if the sizes of all
    // sections before it were understood.
    const CardRecord& LastCard() const { return project.Card({1, 7}); }
};

// Overwrites bytes of a section.
std::string Patched(std::string file, const std::string& heading, int offset, const std::string& bytes) {
    // The offset counts from the first byte after the heading and its line break, hence the 2. It
    // may be negative to reach back into the heading, and the heading may be just its last part,
    // in which case the first match counts. The file keeps its length, and the caller's string is
    // untouched because it was passed by value.
    return file.replace(file.find(heading) + heading.size() + 2 + offset, bytes.size(), bytes);
}

TEST_F(ProjectFile, OneUnitHasItsSectionsInOrder) {
    project.projectData.unitCount = 1;
    project.Card({0, 0}).programNameA.Set("First");
    const std::string file = Saved();

    const auto bytes = [](const auto& record) { return std::string(AsChars(BytesOf(record))); };
    // Built after saving, so that the record already holds the new stamp. Byte 0 is replaced by
    // 'V', the version that is written whatever the record in memory has there.
    std::string expected = "[Projektdaten]\r\nV" + bytes(project.projectData).substr(1) +
                           Section("1. Einheit", '\x02' + std::string(633, '\0') + "Fi");
    for (int slot = 0; slot < 8; ++slot)
        expected +=
            Section("1. Einheit / " + std::to_string(slot + 1) + ". Karte", bytes(project.Card({0, slot})));
    expected += Section("1. Einheit / Multischalterdaten", std::string(56, '\0')) +
                Section("Buscontroller", bytes(project.busController)) +
                Section("Fenna", std::string(1440, '\0')) +
                Section("SW-Informationen", std::string(920, '\0')) +
                Section("Store information", "Version: 7.40\r\nDate: 15.03.2024 - 09:46:40\r\n");
    // The sections with their headings add up to 840 + 652 + 8 * 1643 + 93 + 529 + 1451 + 942 + 67
    // = 17718 bytes.
    EXPECT_EQ(file.size(), 17718u);
    EXPECT_TRUE(file == expected);
    EXPECT_EQ(project.projectData.saveStamp, clock.Now().count());
}

TEST_F(ProjectFile, AFullProjectComesBackAsItWasSaved) {
    project.projectData.unitCount = kMaxUnits;
    // Looks like a section heading inside a value. The loader must not take it for the real one,
    // nor "[Fenna]" in the bus controller further down.
    project.projectData.name1.Set("[1. Einheit]");
    project.projectData.tvNormName.Set("Norm L");
    project.projectData.nitFlags.SetRaw(0xAF);
    project.projectData.networkId = 0x1234;
    project.projectData.networkName.Set(QString(50, 'n'));
    // The low bits hold the unit to show, which comes back below as 17 without the 0x80.
    project.projectData.windows.unitOverviewFlags.SetRaw(0x80 | 17);
    project.busController.infoText1.Set("[Fenna]");
    project.satIfSplitters[19].busAddress = 50;
    project.outputSegmentNames[23].Set("Annex");
    // Segment 24 is accepted here, while the test of refused files expects 25, or 0x19, to be
    // turned down.
    project.outputSegmentAssignment[19][7] = {2, {1, 24}};
    for (int i = 0; const SlotId slot : project.AllSlots()) {
        // The counter is raised while the type is picked, so the values stored from it start at 1
        // and the first slot's are not zero either. Types repeat once the list is used up.
        const CardTypeCode type = CardTypes()[i++ % kCardTypeCount].code;
        project.Card(slot).cardType = type;
        project.SlotInfo(slot).firmwareMinor = i;
        for (const Channel channel : kBothChannels)  // Saving would name an output that has no name.
            project.Card(slot)[channel].programName.Set("Packet");
        // Which records hold a card's data depends on its type, so each kind gets data in the
        // place where the file keeps it: transcoder options, CAM entries or PID filters.
        if (IsQuadTcCard(type))
            FillTranscoder(project, slot, type);
        else
            project.Card(slot).tsIdA = i;
        if (IsServiceFilterCard(type))
            project.Stream(slot).camInfo[31].serviceId = i;
        if (IsRouterCard(type))
            project.Stream(slot).pidFilter[1][2].count = 3;
    }
    const std::string file = Saved(true);
    // Taken after saving, because projectData is compared byte for byte and includes the stamp.
    // The reset below then makes sure that what is found later came from the file.
    const ProjectData saved = project;
    project.ResetProjectData();

    const std::optional<LoadedProject> loaded = Load(file);
    ASSERT_TRUE(loaded);
    EXPECT_THAT(prompter.Shown(), IsEmpty());
    EXPECT_TRUE(loaded->hasStreamCards && loaded->hasOutputSegments && loaded->needsSynchronisation);
    EXPECT_EQ(loaded->unitToShow, 17);
    EXPECT_EQ(loaded->tvNormName, "Norm L");
    EXPECT_EQ(project.projectPath, folder.Path("other.ksx"));
    EXPECT_FALSE(project.IsModified());

    EXPECT_TRUE(SameBytes(project.projectData, saved.projectData));
    EXPECT_TRUE(SameBytes(project.busController, saved.busController));
    EXPECT_TRUE(SameBytes(project.satIfSplitters, saved.satIfSplitters));
    EXPECT_TRUE(SameBytes(project.baseUnitInfo, saved.baseUnitInfo));
    EXPECT_TRUE(SameBytes(project.outputSegmentNames, saved.outputSegmentNames));
    EXPECT_TRUE(SameBytes(project.outputSegmentAssignment, saved.outputSegmentAssignment));
    for (const SlotId slot : project.AllSlots()) {
        // Names the card type in a failure, as the loop covers many slots with the same checks.
        SCOPED_TRACE(int{project.TypeOf(slot)});
        const CardStreamRecord& stream = std::as_const(project).Stream(slot);
        EXPECT_TRUE(SameBytes(project.Card(slot), saved.Card(slot)));
        EXPECT_TRUE(SameBytes(stream.transcoder, saved.Stream(slot).transcoder));
        EXPECT_EQ(stream.pidFilter[1][2].count, saved.Stream(slot).pidFilter[1][2].count);
        EXPECT_TRUE(SameBytes(stream.camInfo, saved.Stream(slot).camInfo));
    }
}

// The card gets no service for a transcoder output in PID mode, but the file keeps it, so that the output
// shows it, with its languages, when the project is opened again.
TEST_F(ProjectFile, AQuadTcOutputInPidModeKeepsItsServiceWhenTheProjectIsOpenedAgain) {
    constexpr SlotId kSlot{0, 0};
    project.projectData.unitCount = 1;
    FillTranscoder(project, kSlot, 198);
    TcDecoderOptionRecord& decoder = project.Stream(kSlot).transcoder.decoders[1];
    decoder.serviceName.Set("arte HD");
    decoder.flags.Set(TcDecoderFlag::PidMode);
    // A copy, not the reference above, since the reset and the load below replace what the
    // reference points to.
    const TcDecoderOptionRecord saved = decoder;
    const std::string file = Saved();

    // The length of the document, then the document; the second decoder's program as the card would get it
    // but for its service ID.
    const std::string heading = "\r\n[1. Einheit / 1. Karte-XML_Tab]\r\n";
    const std::size_t start = file.find(heading) + heading.size();
    const std::string section = file.substr(start, file.find("\r\n[1. Einheit / 2. Karte]") - start);
    // Goes through an unsigned byte so that values above 127 don't turn negative, and widens to
    // size_t so that the shift by 24 can't overflow an int.
    const auto byte = [&section](int i) { return std::size_t{static_cast<std::uint8_t>(section[i])}; };
    // The length is stored with its lowest byte first and doesn't count its own four bytes.
    EXPECT_EQ(byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24, section.size() - 4);
    EXPECT_TRUE(section.substr(4).starts_with(
        "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<write>\n<input num=\"1\">\n"));
    EXPECT_THAT(section,
                testing::HasSubstr("<decoder num=\"2\">\n<input_sel>2</input_sel>\n<cam_sel>1</cam_sel>\n"
                                   "<mode>pid</mode>\n<tsid>0</tsid>\n<onid>0</onid>\n"
                                   "<audio_mode>dual</audio_mode>\n<serv_name>arte HD</serv_name>\n"
                                   "<sid>28107</sid>\n<pcr>104</pcr>\n"));

    project.ResetProjectData();
    ASSERT_TRUE(Load(file));
    // Compares the whole record, so the service name and the PID mode flag must both survive.
    EXPECT_TRUE(SameBytes(std::as_const(project).Stream(kSlot).transcoder.decoders[1], saved));
}

TEST_F(ProjectFile, AFileOfVersion5IsConvertedAndSavedUnderANewName) {
    ASSERT_TRUE(Load(HandBuilt{'5', 520, 728, 71}.Text(), "old.rdx"));
    // The old extension is replaced, so that the next save doesn't overwrite the file in the old
    // format.
    EXPECT_EQ(project.projectPath, folder.Path("old.ksx"));
    EXPECT_EQ(project.projectData.modemComPort, 3);
    // No byte of the hand-built record holds 116; it has 100 at byte 244. The width is therefore
    // converted on loading, not copied.
    EXPECT_EQ(project.projectData.windows.unitOverviewRect.width, 116);
    EXPECT_EQ(project.AddressOf(9), 0);
    EXPECT_EQ(project.AddressOf(10), kUnassignedAddress);
    // Pairs of a position in the loaded card and the byte expected there. File byte 257 arrives at
    // 806 and 504 at 1053, both 549 further on, while byte 256 stays in place. The zeros next to
    // these positions show that neither run goes on too long.
    for (const auto& [position, value] :
         {std::pair{256, Mark(256)}, {257, 0}, {806, Mark(257)}, {1053, Mark(504)}, {1054, 0}, {730, 0}})
        EXPECT_EQ(ByteOf(LastCard(), position), value) << position;
    EXPECT_EQ(ByteOf(project.baseUnits[1].multiswitch, 55), Mark(55));
    // The 71 bytes of the controller are all marks other than zero, so a zero shows that this
    // field was not filled from them.
    EXPECT_EQ(project.busController.answerAfter, 0);
    EXPECT_EQ(project.satIfSplitters[0].busAddress, 0);
}

TEST_F(ProjectFile, VersionFHasShorterCardsAndController) {
    ASSERT_TRUE(Load(HandBuilt{'F', 456, 941, 366}.Text()));
    // File bytes 489 and 723 move up by 317, to 806 and 1040, but 724 and 940 move up by 318, to
    // 1042 and 1258. The current layout thus has one more byte, at 1041, between the two runs.
    for (const auto& [position, value] : {std::pair{553, Mark(553)},
                                          {554, 0},
                                          {806, Mark(489)},
                                          {1040, Mark(723)},
                                          {1042, Mark(724)},
                                          {1258, Mark(940)},
                                          {1259, 0}})
        EXPECT_EQ(ByteOf(LastCard(), position), value) << position;
    // Only the first 214 bytes of the 366 in the section are expected to be kept in place.
    EXPECT_EQ(ByteOf(project.busController, 213), Mark(213));
    EXPECT_EQ(ByteOf(project.busController, 214), 0);
    EXPECT_EQ(project.satIfSplitters[0].busAddress, 31);
    EXPECT_EQ(project.baseUnits[1].satInput[0].satelliteName.View(), "open");
    EXPECT_EQ(LastCard().channelNameA.View(), "free");
}

TEST_F(ProjectFile, LaterVersionsDifferInControllerLoginAndUnitInformation) {
    for (const HandBuilt file : {HandBuilt{'H', 456, 1616, 358},
                                 {'H', 456, 1616, 510},
                                 {'S', 456, 1616, 510},
                                 {'T', 456, 1616, 510},
                                 {'U', 636, 1616, 510}}) {
        SCOPED_TRACE(file.version);
        ASSERT_TRUE(Load(file.Text()));
        // The last byte of a card of 1616 bytes, so these versions need no moving of fields.
        EXPECT_EQ(ByteOf(LastCard(), 1615), Mark(1615));
        EXPECT_EQ(ByteOf(LastCard(), 20), 0) << "the program name is terminated";
        // The last byte of the shortest controller in the list, 358 bytes, and therefore present
        // in each of the five files.
        EXPECT_EQ(ByteOf(project.busController, 357), Mark(357));
        // Comparing two truth values checks both directions: the text must be empty for 'H', even
        // with the longer controller of 510 bytes, and filled for the others. The next checks work
        // alike for 'S' and 'U'.
        EXPECT_EQ(project.busController.infoText2.IsEmpty(), file.version == 'H');
        EXPECT_EQ(project.projectData.loginUser.IsEmpty(), file.version == 'S');
        EXPECT_EQ(project.projectData.savePassword, 0);
        EXPECT_EQ(project.baseUnitInfo[0].version.firmware != 0, file.version == 'U');
    }
}

TEST_F(ProjectFile, OnlyASavePasswordAboveOneIsCleared) {
    const std::string file = HandBuilt{'V', 636, 1616, 510}.Text();
    // The field is a signed 32-bit number with its lowest byte first, so FF FF FF FF is -1 and 00
    // 00 00 80 the smallest value. Both are below 2 and stay as they are.
    for (const auto& [stored, loaded] : {std::pair{"\x01\0\0\0", 1},
                                         {"\xFF\xFF\xFF\xFF", -1},
                                         {"\x02\0\0\0", 0},
                                         {"\0\0\0\x80", std::numeric_limits<std::int32_t>::min()}}) {
        // The length of 4 is needed because the literals contain zero bytes, at which the string
        // would otherwise end.
        ASSERT_TRUE(Load(Patched(file, "[Projektdaten]", 816, std::string(stored, 4))));
        EXPECT_EQ(project.projectData.savePassword, loaded);
    }
}

TEST_F(ProjectFile, ARefusedFileLeavesTheOpenProjectAloneAndTheMessageSaysWhy) {
    project.projectData.unitCount = 1;
    // A transcoder in the last slot gives the file an -R_Tab and an -XML_Tab section, both of
    // which are damaged below. Saving with segments adds the two segment sections.
    FillTranscoder(project, {0, 7}, 200);
    const std::string good = Saved(true);
    // Keeps 40 bytes from the start of the heading. For "5. Karte]" that is 9 for the heading, 2
    // for the line break and 29 of the contents, so the cut lies inside the section.
    const auto cutIn = [&](const char* heading) { return good.substr(0, good.find(heading) + 40); };
    // The fixed seed gives the same noise in each run. Its first byte must not be an opening
    // bracket, or another reason would be reported.
    std::mt19937 random(29);
    std::string noise(3000, '\0');
    std::ranges::generate(noise, [&] { return static_cast<char>(random()); });

    const QString notOurs = "This software version does not support\n\n!the selected configuration file!";
    const QString unsupported = "This software version does not support\n\nthe selected configuration file!";
    const auto damaged = [](const char* heading) {
        return QString("The project file is damaged and was not loaded!\n\nMissing or invalid section: ") +
               heading;
    };
    const QString missing = "The section is missing.";
    const QString cut = "The file ends inside this section.";
    const QString tooShort = "The next section begins before this one is complete.";
    const QString invalid = "The section holds values that a project can't have.";
    const char* const card8 = "[1. Einheit / 8. Karte]";
    // Each case is a file, the message and the reason that follows the path. Claiming two units in
    // a file of one gives a missing section. Offset -4 turns "3. Karte]" into "3. Kartx]". Erasing
    // 10 bytes of card 8 makes the next heading come too early. A length whose top byte is 0xFF is
    // reported as invalid, not as a file that ends too soon.
    const struct {
        std::string file;
        QString message;
        QString why;
    } cases[] = {
        {"", notOurs, "The file is empty."},
        {"text", notOurs, "It does not begin with a section heading."},
        {noise, notOurs, "It does not begin with a section heading."},
        {"[SETUP-PC]\r\nCOM1", unsupported, "The file has no [Projektdaten] section."},
        {Patched(good, "[Projektdaten]", 0, "6"), unsupported,
         "Its format version, \"6\", is not one that this program reads."},
        {Patched(good, "[Projektdaten]", 0, std::string(1, '\0')), unsupported,
         "Its format version, 0x00, is not one that this program reads."},
        {Patched(good, "[Projektdaten]", 128, "\x15"), damaged("[Projektdaten]"), invalid},
        {Patched(good, "[Projektdaten]", 131, "\xFF"), damaged("[Projektdaten]"), invalid},
        {Patched(good, "[Projektdaten]", 276, "\x15"), damaged("[Projektdaten]"), invalid},
        {Patched(good, "[Projektdaten]", 128, "\x02"), damaged("[2. Einheit]"), missing},
        {Patched(good, "3. Karte]", -4, "x"), damaged("[1. Einheit / 3. Karte]"), missing},
        {std::string(good).erase(good.find("8. Karte]") + 900, 10), damaged(card8), tooShort},
        {Patched(good, "-R_Tab]", 1, "\x7F"), damaged("[1. Einheit / 8. Karte-R_Tab]"), cut},
        {Patched(good, "-XML_Tab]", 3, "\xFF"), damaged("[1. Einheit / 8. Karte-XML_Tab]"), invalid},
        {Patched(good, "[Netzsegmentnamen]", 0, "\x19"), damaged("[Netzsegmentnamen]"), invalid},
        {Patched(good, "[Netzsegmentzuordnung]", 0, "\x01\x19"), damaged("[Netzsegmentzuordnung]"), invalid},
        {cutIn("[Projektdaten]"), damaged("[Projektdaten]"), cut},
        {cutIn("5. Karte]"), damaged("[1. Einheit / 5. Karte]"), cut},
        {cutIn("-XML_Tab]"), damaged("[1. Einheit / 8. Karte-XML_Tab]"), cut},
        {cutIn("[Buscontroller]"), damaged("[Buscontroller]"), cut},
        {cutIn("[SW-Informationen]"), damaged("[SW-Informationen]"), cut},
    };
    project.projectPath = "open.ksx";
    project.projectData.city.Set("Edited");
    // The project has an edit but counts as saved, so a refused load that marked it as modified
    // would be noticed at the end.
    project.MarkSaved();
    for (const auto& [file, message, why] : cases) {
        SCOPED_TRACE(why.toStdString());
        prompter.messages.clear();
        EXPECT_FALSE(Load(file));
        // Exactly one message per file: a refusal must not be followed by a second one.
        EXPECT_THAT(prompter.Shown(), ElementsAre(message + '\n' + folder.Path("other.ksx") + ": " + why));
    }
    EXPECT_FALSE(ReadProjectFile(project, folder.Path("missing.ksx"), prompter));
    // The messages of the last case above are still there, so only the newest is looked at.
    EXPECT_EQ(prompter.Shown().last(),
              "Cannot open project file!\n" + folder.Path("missing.ksx") + ": No such file or directory");
    EXPECT_EQ(project.projectPath, "open.ksx");
    EXPECT_FALSE(project.IsModified());
}

TEST_F(ProjectFile, OnlyANewerProgramsFileAsksFirst) {
    const std::string file = Saved();
    const auto from = [&](const char* version) {
        // The first "7.40" in the file is taken, so nothing stored before the trailer may contain
        // that text.
        return std::string(file).replace(file.find("7.40"), 4, version);
    };
    // The numbers count before the suffix: 7.39b is older than 7.40, and 7.40a is newer.
    EXPECT_TRUE(Load(from("7.39b")) && Load(from("7.40")));
    // Without a prepared answer the question counts as declined. The second load runs because the
    // first one returned false.
    EXPECT_FALSE(Load(from("7.41")) || Load(from("7.40a")));
    prompter.answers = {Answer::Yes};
    // 10.02 is newer than 7.40 only if the parts are compared as numbers; as text, "1" would come
    // before "7".
    EXPECT_TRUE(Load(from("10.02")));
    // One question each for 7.41, 7.40a and 10.02, and none for the two older files.
    EXPECT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.Count("(Ver. 7.40a)!") + prompter.Count("(Ver. 10.02)!"), 2);
    prompter.messages.clear();
    // Only "Version", a colon or not, blanks, numbers of up to six digits, blanks and a suffix count.
    const auto trailer = [&](const char* line) {
        return std::string(file).replace(file.find("Version: 7.40"), 13, line);
    };
    // Lines that don't match the pattern ask nothing, however large their number: "Version
    // 1234567.0" has seven digits before the point and "Version 9,1" no point. In "Version 7.40 "
    // the blank at the end is no suffix.
    for (const char* older :
         {"Version:  \t7.39", "Version7.40", "version 9.0", "Version 1234567.0", "Version 9,1", "Version 9.",
          "Version::9.0", "Version .9", "Version 7.40 ", "Version 7.39 zzzzz"})
        EXPECT_TRUE(Load(trailer(older))) << older;
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
    // These load only after a question, and the one prepared Yes has been used up. The message
    // shows the version as it was understood: 000008.000000 as 8.00, and 7.40 with blanks before
    // the b as 7.40b.
    for (const char* newer :
         {"Version\v7.41", "Version 7.4000001", "Version 7.40 \tb", "Version 000008.000000"})
        EXPECT_FALSE(Load(trailer(newer))) << newer;
    EXPECT_EQ(prompter.Count("(Ver. 7.41)!") + prompter.Count("(Ver. 7.4000001)!") +
                  prompter.Count("(Ver. 7.40b)!") + prompter.Count("(Ver. 8.00)!"),
              4);
}

TEST_F(ProjectFile, NothingOfThePreviousProjectStays) {
    project.projectData.windows.unitOverviewFlags.SetRaw(0x83);
    // Saved before the fields below are set, so none of them is in the file and whatever remains
    // after loading would come from the previous project.
    const std::string withoutUnits = Saved();
    project.busController.simPin.Set("1234");
    project.Status({0, 0}).statusRead[0] = true;
    project.currentBaseUnit = 5;
    project.programmingUnlocked = true;
    ASSERT_TRUE(Load(withoutUnits));
    EXPECT_FALSE(project.programmingUnlocked) << "the password entered before is another project's";
    EXPECT_TRUE(project.busController.simPin.IsEmpty());
    EXPECT_FALSE(project.Status({0, 0}).statusRead[0]);
    EXPECT_EQ(project.currentBaseUnit, 0);
}

TEST_F(ProjectFile, UnsafeNamesAndBrokenXmlAreLeftOutAndReported) {
    project.projectData.unitCount = 1;
    project.projectData.tvNormName.Set("../norm");
    project.satIfSplitters[0].satInput[1].satelliteName.Set("/etc/passwd");
    FillTranscoder(project, {0, 0}, 198);
    // Patched skips two characters after the text it finds, so the ampersand lands in the markup
    // just behind <in_on> and the document can no longer be parsed. One byte replaces one byte, so
    // the section's length still fits and only its contents are broken.
    const std::optional<LoadedProject> loaded = Load(Patched(Saved(), "<in_on>", 0, "&"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->tvNormName, "");
    EXPECT_TRUE(project.satIfSplitters[0].satInput[1].IsOpen());
    // All three parts appear in a single message, the section first and then the two names.
    EXPECT_EQ(prompter.Count("[1. Einheit / 1. Karte-XML_Tab]\n../norm\n/etc/passwd\n\n" +
                             folder.Path("other.ksx") + ": The rest of the project was loaded."),
              1);
}

// A decoder's service ID that is no number, or one outside 0..65535, is left out as a missing one is: cut
// to 16 bits, -1 would be 65535, 70000 the real service 4464 and -99999999999 the service 6145.
TEST_F(ProjectFile, AServiceIdThatIsNoServiceIsLeftOutAndReported) {
    constexpr SlotId kSlot{0, 0};
    project.projectData.unitCount = 1;
    FillTranscoder(project, kSlot, 198);
    const std::string name(project.Stream(kSlot).transcoder.decoders[1].serviceName.View());
    const std::string saved = Saved();
    const std::string heading = "[1. Einheit / 1. Karte-XML_Tab]\r\n";
    // Where the document's length is stored: the first byte of the section's contents.
    const std::size_t lengthAt = saved.find(heading) + heading.size();
    const auto withSid = [&](const std::string& element) {
        std::string file = saved;
        const std::size_t at = file.find("<sid>28107</sid>", lengthAt);
        file.replace(at, 16, element);
        // Only the lower two bytes of the length are read and written, so the document must stay
        // below 65536 bytes before and after the change. 16 is the size of the element replaced:
        // with "<sid>-1</sid>", 13 characters, the length drops by 3.
        const std::uint32_t length = std::uint32_t(Byte(file[lengthAt])) | Byte(file[lengthAt + 1]) << 8;
        const std::uint32_t changed = length + element.size() - 16;
        file[lengthAt] = char(changed & 0xFF);
        file[lengthAt + 1] = char(changed >> 8);
        return file;
    };
    // A load puts new stream records in place.
    const auto decoder = [&] { return std::as_const(project).Stream(kSlot).transcoder.decoders[1]; };
    // Loads the file without the element to learn what the decoder has then. A rejected number
    // must lead to this same value, and a missing element is no reason for a message.
    ASSERT_TRUE(Load(withSid("")));
    const std::uint16_t withoutSid = decoder().serviceId;  // what the file's other sections give it
    EXPECT_TRUE(prompter.messages.empty());

    const struct {
        const char* sid;
        // Empty where the number must be rejected; otherwise the service ID expected after
        // loading.
        std::optional<std::uint16_t> taken;
    } cases[] = {
        {"-1", {}},       {"70000", {}}, {"-99999999999", {}}, {"99999999999999999999", {}}, {"abc", {}},
        {"65535", 65535}, {"0", 0}};
    for (const auto& [sid, taken] : cases) {
        SCOPED_TRACE(sid);
        prompter.messages.clear();
        ASSERT_TRUE(Load(withSid("<sid>" + std::string(sid) + "</sid>")));
        EXPECT_EQ(decoder().serviceId, taken.value_or(withoutSid));
        EXPECT_EQ(decoder().serviceName.View(), name);
        // The report quotes the text as it stood in the file, not the number it would have been
        // cut to.
        EXPECT_EQ(prompter.Count("These parts of the project file are invalid and were left out:\n\n"
                                 "[1. Einheit / 1. Karte-XML_Tab] decoder 2 / sid: " +
                                 QString(sid) + "\n\n"),
                  taken ? 0 : 1);
    }
}

// A decoder's PID above 8191 is left out as its service is: cut to 13 bits, 8192 would be the PAT, 8193 the
// CAT. So is a section that the card lacks, rather than without a word.
TEST_F(ProjectFile, ADecoderPidOrSectionThatTheCardLacksIsLeftOutAndReported) {
    constexpr SlotId kSlot{0, 0};
    project.projectData.unitCount = 1;
    FillTranscoder(project, kSlot, 198);
    const std::string saved = Saved();
    const std::string heading = "[1. Einheit / 1. Karte-XML_Tab]\r\n";
    const std::size_t lengthAt = saved.find(heading) + heading.size();
    // Decoder 2's element in place of `from`, with the document's length to match.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string file = saved;
        // The search starts at decoder 2, because the same element may occur in decoder 1 before
        // it.
        file.replace(file.find(from, file.find("<decoder num=\"2\">", lengthAt)), from.size(), to);
        // Puts the four bytes together from the highest to the lowest. A shorter replacement makes
        // the difference wrap around, which still gives the right length in 32 bits.
        std::uint32_t length = 0;
        for (int i = 4; i-- > 0;)
            length = length << 8 | Byte(file[lengthAt + i]);
        length += to.size() - from.size();
        for (int i = 0; i < 4; ++i)
            file[lengthAt + i] = char(length >> 8 * i);
        return file;
    };
    const auto decoder = [&] { return std::as_const(project).Stream(kSlot).transcoder.decoders[1]; };
    const QString leftOut =
        "These parts of the project file are invalid and were left out:\n\n"
        "[1. Einheit / 1. Karte-XML_Tab] decoder 2 / ";
    // 8191 is the largest number of 13 bits and the only one here that is taken; the others leave
    // the PID at 0.
    for (const char* pid : {"8192", "8193", "65535", "8191"}) {
        SCOPED_TRACE(pid);
        prompter.messages.clear();
        ASSERT_TRUE(Load(with("<pcr>104</pcr>", "<pcr>" + std::string(pid) + "</pcr>")));
        const bool taken = std::string_view(pid) == "8191";
        EXPECT_EQ(decoder().pcrPid, taken ? 8191 : 0);
        EXPECT_EQ(prompter.Count(leftOut + "pcr: " + pid + "\n\n"), taken ? 0 : 1);

        prompter.messages.clear();
        // The first <pid> inside decoder 2 is that of its video. The PCR PID, checked along with
        // it, must keep its 104, so one bad PID doesn't cost the decoder its other values.
        ASSERT_TRUE(Load(with("<pid>101</pid>", "<pid>" + std::string(pid) + "</pid>")));
        EXPECT_EQ(decoder().videoPid, taken ? 8191 : 0);
        EXPECT_EQ(decoder().pcrPid, 104);
        EXPECT_EQ(prompter.Count(leftOut + "video / pid: " + pid + "\n\n"), taken ? 0 : 1);
    }

    prompter.messages.clear();
    // Decoder 2 then has no element of its own and ends without a service, while decoder 3, which
    // follows the unknown one, is still read.
    ASSERT_TRUE(Load(with("<decoder num=\"2\">", "<decoder num=\"9\">")));
    EXPECT_EQ(decoder().serviceId, 0);
    EXPECT_EQ(std::as_const(project).Stream(kSlot).transcoder.decoders[2].serviceId, 28108);
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("These parts of the project file are invalid and were left out:\n\n"
                            "[1. Einheit / 1. Karte-XML_Tab] decoder 9\n\n" +
                            folder.Path("other.ksx") + ": The rest of the project was loaded."));
}

// A carrier level is kept in tenths of a dB in a 32-bit field: one of -300000000.0 dB, 3 000 000 000 tenths,
// is none that the field holds, and is left out and named like any other such value.
TEST_F(ProjectFile, ACarrierLevelBeyondItsFieldIsLeftOutAndReported) {
    constexpr SlotId kSlot{0, 0};
    project.projectData.unitCount = 1;
    FillTranscoder(project, kSlot, 200);
    const std::string saved = Saved();
    const std::string heading = "[1. Einheit / 1. Karte-XML_Tab]\r\n";
    const std::size_t lengthAt = saved.find(heading) + heading.size();
    const std::string element = "<audio1_carrier_level>-13.2</audio1_carrier_level>";
    // Modulator 2's first carrier level in place of the saved one, with the document's length to match.
    const auto withLevel = [&](const std::string& level) {
        std::string file = saved;
        // An empty level removes the whole element, which gives the value to expect when a level
        // is rejected.
        const std::string to =
            level.empty() ? "" : "<audio1_carrier_level>" + level + "</audio1_carrier_level>";
        file.replace(file.find(element, file.find("<modulator num=\"2\">", lengthAt)), element.size(), to);
        std::uint32_t length = 0;
        for (int i = 4; i-- > 0;)
            length = length << 8 | Byte(file[lengthAt + i]);
        length += to.size() - element.size();
        for (int i = 0; i < 4; ++i)
            file[lengthAt + i] = char(length >> 8 * i);
        return file;
    };
    const auto level = [&] {
        return std::as_const(project).Stream(kSlot).transcoder.outputs[1].soundCarrierLevels[0];
    };
    // The baseline for the rejected levels below, which must leave the field as if the element
    // were missing.
    ASSERT_TRUE(Load(withLevel("")));
    const int without = level();
    ASSERT_TRUE(prompter.messages.empty());

    const struct {
        const char* level;
        // In tenths of a dB, so -20.1 becomes -201 and 12.5 becomes 125. Empty where the level
        // doesn't fit the field.
        std::optional<int> taken;
    } cases[] = {{"-300000000.0", {}}, {"300000000.0", {}}, {"-1e300", {}}, {"-20.1", -201}, {"12.5", 125}};
    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(text);
        prompter.messages.clear();
        ASSERT_TRUE(Load(withLevel(text)));
        EXPECT_EQ(level(), taken.value_or(without));
        EXPECT_EQ(prompter.Count("These parts of the project file are invalid and were left out:\n\n"
                                 "[1. Einheit / 1. Karte-XML_Tab] modulator 2 / audio1_carrier_level: " +
                                 QString(text) + "\n\n"),
                  taken ? 0 : 1);
    }
}

// Cut to its field, a frequency of 1234.5 MHz would become the real channel at 234.5 MHz; an output that the
// card lacks, or more entries than a list has room for, would refuse the whole file.
TEST_F(ProjectFile, WhatATablesFieldsCantHoldIsLeftOutAndTheRestLoads) {
    constexpr SlotId kQuadSf{0, 0};
    constexpr SlotId kRouter{0, 1};
    project.projectData.unitCount = 1;
    CardRecord& quadSf = project.Card(kQuadSf);
    quadSf.cardType = 149;
    // Frequencies are kept in steps of 100 kHz here but in kHz in the table: 4740 is 474000 kHz,
    // or 00073B90 in the replacement below.
    quadSf[Channel::A].outputFrequency = Bcd4::FromInt(4740);
    quadSf[Channel::A].outputSymbolRate = Bcd4::FromInt(6900);
    quadSf[Channel::B].outputFrequency = Bcd4::FromInt(8580);
    quadSf[Channel::B].outputSymbolRate = Bcd4::FromInt(6875);
    project.Card(kRouter).cardType = 192;
    auto& remaps = project.Stream(kRouter).serviceRemap[0];
    remaps[0] = {.count = 2, .entry = {{{1, 2}, {3, 4}}}};
    remaps[1] = {.count = 1, .entry = {{{5, 6}}}};
    std::string file = Saved();

    // Overwrites the start of the bytes found after the heading. If the new bytes are fewer, the
    // rest stays, so the table keeps its size. The ASSERT leaves only this lambda, not the test.
    const auto replace = [&file](const char* heading, const char* from, const char* to) {
        const Bytes was = Hex(from);
        const Bytes now = Hex(to);
        const std::size_t at = file.find(AsChars(was), file.find(heading));
        ASSERT_NE(at, std::string::npos) << from;
        file.replace(at, now.size(), AsChars(now));
    };
    // Tag 69 of output A: 1234500 kHz and 12345 kBd. Output B's record names output 9.
    replace("1. Karte-R_Tab]", "00073B90 1AF4", "0012D644 3039");
    replace("1. Karte-R_Tab]", "45 0F 02 0000 0000 00 05 000D1790 1ADB", "45 0F 09");
    // Tag 132 of output 1, input 1, with 200 pairs in a list of room for 128.
    replace("2. Karte-R_Tab]", "84 0B 01 01 02 0001 0002 0003 0004", "84 0B 01 01 C8");

    ASSERT_TRUE(Load(file));
    EXPECT_THAT(prompter.Shown(),
                ElementsAre("These parts of the project file are invalid and were left out:\n\n"
                            "[1. Einheit / 1. Karte-R_Tab] tag 69 output 1 / frequency: 1234500\n"
                            "[1. Einheit / 1. Karte-R_Tab] tag 69 output 1 / symbol rate: 12345\n"
                            "[1. Einheit / 1. Karte-R_Tab] tag 69: output 9\n"
                            "[1. Einheit / 2. Karte-R_Tab] tag 132 output 1 input 1: 200 entries\n\n" +
                            folder.Path("other.ksx") + ": The rest of the project was loaded."));
    // What the card section gave them before the table.
    EXPECT_EQ(project.Card(kQuadSf)[Channel::A].outputFrequency.ToInt(), 4740);
    EXPECT_EQ(project.Card(kQuadSf)[Channel::A].outputSymbolRate.ToInt(), 6900);
    EXPECT_EQ(project.Card(kQuadSf)[Channel::B].outputFrequency.ToInt(), 8580);
    const auto& loaded = std::as_const(project).Stream(kRouter).serviceRemap[0];
    // The list with the wrong count is dropped as a whole, not filled with the pairs that are
    // there, and the list of the next input still loads.
    EXPECT_EQ(loaded[0].count, 0);
    ASSERT_EQ(loaded[1].count, 1);
    EXPECT_EQ(loaded[1].entry[0].to, 6);
    EXPECT_EQ(project.TypeOf({0, 1}), 192);
}

TEST_F(ProjectFile, AFailedSaveIsReportedAndKeepsTheStamp) {
    // The folder doesn't exist, so the file can't be created.
    const QString path = folder.Path("no folder/a.ksx");
    EXPECT_FALSE(WriteProjectFile(link, path, false));
    EXPECT_THAT(prompter.Shown(),
                ElementsAre(path + "\n\nPerhaps the file is write protected!\nNo such file or directory"));
    EXPECT_EQ(project.projectData.saveStamp, 0);
}

// Whatever it holds: a SIM PIN or an identification code is as secret as a password, and any project may get
// one.
TEST_F(ProjectFile, IsForItsOwnerOnlyAndAnOlderFileIsTightened) {
    const QString path = WriteFile("saved.ksx", "older");
    // Lets other users read the existing file, which saving over it has to take back.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    Saved();
    // Qt also reports the rights of the current user, which repeat those of the owner here, so
    // they are masked out before comparing.
    EXPECT_EQ(QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
              QFile::ReadOwner | QFile::WriteOwner);

    project.busController.simPin.Set("1234");
    project.projectData.identCode.Set("77777777");
    ASSERT_TRUE(WriteProjectFile(link, folder.Path("fresh.ksx"), false));
    EXPECT_FALSE(QFileInfo(folder.Path("fresh.ksx")).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(ProjectFile, ActiveReplacementsStayOutOfTheFileButInTheProject) {
    AddCard({0, 0}, 112);
    // The numbers in the status line count from 1: the card in unit 1, slot 1 is replaced by the
    // one in slot 2, which are slots {0, 0} and {0, 1} here.
    WriteFile("Kobo_Import/tmp/replace_status.txt", "Card,1,1,1,2\r\n");
    project.replacementsActive = true;
    ReadReplaceStatus(project, folder);
    const std::string file = Saved();
    // Saving must leave the replacement active in the project, although the file was written
    // without it.
    EXPECT_FALSE(project.Card({0, 0})[Channel::A].IsOn());
    EXPECT_TRUE(project.Card({0, 1})[Channel::A].IsOn());

    // The file brings back the state from before the replacement: the original channel is on and
    // its substitute off.
    ASSERT_TRUE(Load(file));
    EXPECT_TRUE(project.Card({0, 0})[Channel::A].IsOn());
    EXPECT_FALSE(project.Card({0, 1})[Channel::A].IsOn());
}

}  // namespace
}  // namespace nexo
