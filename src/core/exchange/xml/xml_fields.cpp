/*
 * Carries values between XML elements and record fields, in the direction that Fields was
 * constructed for. A Cell hides how a number is stored, and the adapters here wrap one cell in
 * another to shift or invert it. When writing, groups and values are appended to one text in the
 * order of the calls. When reading, each group gets an inner Fields for its element, and a value
 * that its cell can't hold goes to the list of left-out values, if there is one.
 */
#include "core/exchange/xml/xml_fields.h"

namespace nexo::xml {

// Division drops what is below a step: with step 10, 12345 is stored as 1234 and read back as
// 12340. The highest value is then 99999, which still gives 9999. The cell refers to `digits` and
// must not outlive it.
Cell At(Bcd4& digits, int step) {
    constexpr Cell::Value kMostDigits = 9999;
    return {[&digits, step] { return digits.ToInt() * step; },
            [&digits, step](Cell::Value value) { digits = Bcd4::FromInt(static_cast<int>(value / step)); }, 0,
            kMostDigits * step + step - 1};
}

Cell Plus(Cell cell, int offset) {
    // An end at the type's limit means "unbounded" and stays there; shifting it could overflow.
    // With offset 1, a range of 0 to 255 becomes 1 to 256.
    const auto shifted = [offset](Cell::Value end, Cell::Value limit) {
        return end == limit ? end : end + offset;
    };
    return {[get = cell.get, offset] { return get() + offset; },
            [set = cell.set, offset](Cell::Value value) { set(value - offset); },
            shifted(cell.lowest, std::numeric_limits<Cell::Value>::min()),
            shifted(cell.highest, std::numeric_limits<Cell::Value>::max())};
}

Cell Inverted(Cell flag) {
    return {[get = flag.get] { return get() == 0; }, [set = flag.set](Cell::Value on) { set(on == 0); }};
}

std::string_view WordFor(Words words, Cell::Value value, std::string_view otherwise) {
    const auto found = std::ranges::find(words, value, &Word::value);
    return found == words.end() ? otherwise : found->text;
}

// The case counts here, unlike in element names.
int ValueOf(Words words, std::string_view text, int otherwise) {
    const auto found = std::ranges::find(words, text, &Word::text);
    return found == words.end() ? otherwise : found->value;
}

void Fields::ParameterGroup(std::string_view name, const Contents& contents) {
    if (Writing())
        return WriteGroup(name, "", contents);
    // For a missing element this is an empty node: the contents still run, find nothing, and can
    // reset their fields.
    Fields inner = Inner(element_->Child(name), name);
    contents(inner);
}

void Fields::ParameterGroup(std::string_view name, std::string_view attribute, int number,
                            const Contents& contents) {
    const std::string value = std::to_string(number);
    if (Writing())
        return WriteGroup(name, ' ' + std::string(attribute) + "=\"" + value + '"', contents);
    // The number goes into the path too, so that a left-out value names its group, e.g. "decoder 1
    // / ".
    Fields inner = Inner(element_->ChildWith(name, attribute, value), std::string(name) + ' ' + value);
    contents(inner);
}

Fields Fields::Inner(const XmlNode& element, std::string_view name) const {
    // The list is shared by all levels, while the path grows with each.
    Fields inner(element, leftOut_);
    inner.where_ = where_ + std::string(name) + " / ";
    return inner;
}

void Fields::LeaveOut(std::string_view name) const {
    constexpr std::size_t kLongestShown = 24;
    if (!leftOut_)
        return;
    const std::string_view text = Get(name).value_or("");
    leftOut_->push_back(where_ + std::string(name) + ": " + std::string(text.substr(0, kLongestShown)) +
                        (text.size() > kLongestShown ? "..." : ""));
}

void Fields::WriteGroup(std::string_view name, std::string_view attributes, const Contents& contents) {
    text_->append("<").append(name).append(attributes).append(">\n");
    // The same object goes on writing, so the contents land between the two tags.
    contents(*this);
    text_->append("</").append(name).append(">\n");
}

// The value is written as it stands; a text with markup characters must be escaped before. Does
// nothing when reading.
void Fields::Put(std::string_view name, std::string_view value) {
    if (Writing())
        text_->append("<").append(name).append(">").append(value).append("</").append(name).append(">\n");
}

std::optional<std::string_view> Fields::Get(std::string_view name) const {
    return Writing() ? std::nullopt : element_->Child(name).Text();
}

std::optional<Cell::Value> Fields::GetInteger(std::string_view name, int base) const {
    return LeadingInteger(Get(name).value_or(""), base);
}

std::optional<double> Fields::GetReal(std::string_view name) const {
    return LeadingReal(Get(name).value_or(""));
}

void Fields::Number(std::string_view name, const Cell& cell, IfMissing ifMissing) {
    if (Writing())
        return Put(name, cell.get());
    const std::optional<std::string_view> text = Get(name);
    // A reset stores 0 without asking whether the cell holds it.
    if (!text && ifMissing == IfMissing::Reset)
        return cell.set(0);
    if (text)
        Take(name, cell, LeadingInteger(*text));
}

void Fields::Take(std::string_view name, const Cell& cell, std::optional<Cell::Value> value) {
    if (value && cell.Holds(*value))
        cell.set(*value);
    else if (Get(name).value_or("").find_first_not_of(" \t\r\n") != std::string_view::npos)
        LeaveOut(name);
}

void Fields::Steps(std::string_view name, const Cell& cell, int stepsPerUnit) {
    if (Writing())
        Put(name, FixedPointText(cell.get() == 0 ? 0.0 : static_cast<double>(cell.get()) / stepsPerUnit, 1));
    else if (Get(name))
        Take(name, cell, GetReal(name) ? WholeSteps(*GetReal(name), stepsPerUnit) : std::nullopt);
}

void Fields::Choice(std::string_view name, const Cell& cell, Words words, IfMissing ifMissing) {
    if (Writing()) {
        // No word for the value means no element.
        if (const std::string_view word = WordFor(words, cell.get()); !word.empty())
            Put(name, word);
    } else if (const auto word = Get(name); word || ifMissing == IfMissing::Reset) {
        // The range of the cell is not checked, so the words must have values that fit the field.
        cell.set(ValueOf(words, word.value_or("")));
    }
}

}  // namespace nexo::xml
