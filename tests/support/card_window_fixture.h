// The fixture for tests of one card's window with several pages.
#pragma once

#include "cards/window/card_window.h"
#include "platform/safe_file.h"
#include "simulator/table_records.h"
#include "support/ui_fixture.h"

namespace nexo {

class CardWindowFixture : public UiFixture {
protected:
    static constexpr SlotId kSlot{0, 0};

    template <std::derived_from<CardWindow> Window>
    QWidget& OpenWindow() {
        window = std::make_unique<Window>(context, kSlot);
        window->show();
        return *window;
    }

    // Brings a page to the front.
    QWidget& On(int tab) {
        auto& pages = Find<QTabWidget>(*window, "pages");
        pages.setCurrentIndex(tab);
        return *pages.currentWidget();
    }

    // Shows and leaves every page, so that each stores what it shows, and closes the window without a word.
    void VisitEveryPageAndClose() {
        for (int page = 0; page < Find<QTabWidget>(*window, "pages").count(); ++page)
            On(page);
        Click(*window, "close");
        EXPECT_FALSE(window->isVisible());
        EXPECT_THAT(prompter.Shown(), testing::IsEmpty());
    }

    // The parameter groups that a click exchanges with the card.
    std::vector<int> GroupsOf(const char* button) {
        headEnd.log.Clear();
        Click(*window, button);
        return headEnd.log.Groups({.slot = kSlot.slot});
    }

    // Each position that the window's bar takes during a click, in order.
    std::vector<int> BarPositionsOf(const char* button) {
        std::vector<int> positions;
        const QMetaObject::Connection recording =
            QObject::connect(&Find<QProgressBar>(*window, "progress"), &QProgressBar::valueChanged,
                             [&positions](int value) { positions.push_back(value); });
        Click(*window, button);
        QObject::disconnect(recording);
        return positions;
    }

    // The project's cable NIT: the TSR pages and files hold 8 for a static one and 16 for a dynamic one;
    // the card's table gets 16 and 8, with the NIT PID 16 and both NIT switches on.
    struct CableNitCase {
        Byte nitFlags;
        Byte stored;
        const char* sent;  // words as ProgramAndTakeNitWords gives them, after the output's number
    };
    static constexpr CableNitCase kCableNitCases[] = {{0x01, 0x08, "0044 0010 0010"},
                                                      {0x09, 0x10, "0044 0008 0010"}};

    // The NIT source and PID words of a TSR file's SI configuration, low byte first.
    static Bytes NitWordsOfTsrFile(const QString& path) {
        const std::optional<Bytes> file = ReadWholeFile(path);
        return file && file->size() >= 41 ? Bytes(file->begin() + 37, file->begin() + 41) : Bytes{};
    }

    // Programs the card and gives the start of the SI configuration it then holds for an output of its
    // tables: the output's number, the switches word cut down to the two NIT bits (0x44), and the words of
    // the NIT source and PID, as they travel (high byte first).
    Bytes ProgramAndTakeNitWords(sim::Card& installed, Byte output) {
        Bytes blank(45);
        blank[0] = output;
        installed.tables.Put(sim::table_tag::kSiConfig, blank);
        Click(*window, "program");
        const std::optional<Bytes> sent = installed.tables.Record(sim::table_tag::kSiConfig, {output});
        if (!sent || sent->size() < 15)
            return {};
        return {(*sent)[0],  (*sent)[1], Byte((*sent)[2] & 0x44), (*sent)[11], (*sent)[12],
                (*sent)[13], (*sent)[14]};
    }

    CardRecord& card = project.Card(kSlot);
    std::unique_ptr<CardWindow> window;
};

}  // namespace nexo
