#include "console/screen_model.hpp"

namespace quellix {

// Placeholder definitions until the screen model is built.
ScreenModel::ScreenModel() { clear(); }
std::uint8_t ScreenModel::cell(int row, int column) const noexcept {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}
std::string ScreenModel::rowText(int row) const {
    const auto& cells = cells_[static_cast<std::size_t>(row - 1)];
    return std::string(cells.begin(), cells.end());
}
void ScreenModel::clear() noexcept {
    for (auto& r : cells_) r.fill(' ');
    row_ = column_ = 1;
}
void ScreenModel::writeCharacter(std::uint8_t character) noexcept {
    if (column_ == fullLineColumn) lineBreak();
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = character;
    ++column_;
}
void ScreenModel::lineBreak() noexcept {
    column_ = 1;
    if (row_ < printRows) ++row_;
}
void ScreenModel::moveCursor(int row, int column) noexcept {
    row_ = row;
    column_ = column;
}
void ScreenModel::showLegend(bool shown) noexcept { legend_ = shown; }
void ScreenModel::drawLegendRow() noexcept {}

} // namespace quellix
