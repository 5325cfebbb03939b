// SPDX-License-Identifier: MIT
#include "screen.hpp"

#include "driver.hpp"

#include <memory>
#include <vector>
#include <vterm.h>

namespace absval_test {

std::string screen_of(std::string_view bytes)
{
	std::unique_ptr<VTerm, decltype(&vterm_free)> vt(vterm_new(terminal_rows, terminal_columns), vterm_free);
	vterm_set_utf8(vt.get(), 1);
	VTermScreen *screen = vterm_obtain_screen(vt.get());
	// The screen is reset before any bytes go in, so the drawing starts from a blank state.
	vterm_screen_reset(screen, 1);
	(void)vterm_input_write(vt.get(), bytes.data(), bytes.size());

	VTermPos cursor;
	vterm_state_get_cursorpos(vterm_obtain_state(vt.get()), &cursor);
	std::vector<std::string> rows;
	for (int row = 0; row < terminal_rows; ++row) {
		// Four bytes per column: the longest UTF-8 form of one character.
		std::string text(4 * terminal_columns, '\0');
		VTermRect line = {row, row + 1, 0, terminal_columns};
		text.resize(vterm_screen_get_text(screen, text.data(), text.size(), line));
		// On a blank row the search gives npos, and npos + 1 wraps to 0, so the row becomes empty.
		text.erase(text.find_last_not_of(' ') + 1);
		if (row == cursor.row) {
			auto column = static_cast<std::size_t>(cursor.col);
			// Trimming may have cut blanks left of the cursor: "ab" with the cursor at column 4
			// becomes "ab  _".
			if (text.size() < column)
				text.resize(column, ' ');
			text.insert(column, 1, '_');
		}
		rows.push_back(text);
	}
	// The cursor's row holds at least "_", so it stops this loop.
	while (!rows.empty() && rows.back().empty())
		rows.pop_back();
	std::string shown;
	for (const auto &r : rows)
		shown += r + "\n";
	return shown;
}

} // namespace absval_test
