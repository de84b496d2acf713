#pragma once
// The dialogue's documented texts, written out once for the whole-program tests: the
// title, the prompts up to where the entry begins, the chart's key prompts and the
// line of the failure report's key wait. They are the tests' oracle, so they are
// spelled out here and never taken from the program.

#include <cstddef>
#include <string>

namespace varn::dialogue_text {

inline const std::string crlf = "\r\n";

inline std::string blanks(std::size_t count) { return std::string(count, ' '); }

// The title as row 3 of the screen shows it.
inline const std::string title_row = blanks(26) + "**** VARN PROGRAM ****";
// The title screen as it reaches a redirected output: placing the cursor writes
// nothing there, so only the texts and the line ends remain.
inline std::string redirected_title() {
  return crlf + crlf + title_row + crlf + blanks(22) + crlf + crlf + crlf + crlf + "    " + crlf +
         crlf;
}

// Each prompt as the dialogue writes it, up to where the entry begins.
inline const std::string transmit_prompt = blanks(19) + "ENTER TRANSMIT FREQUENCY IN MHZ ? ";
inline const std::string receive_prompt = blanks(19) + "ENTER RECEIVE FREQUENCY IN MHZ? ";
inline const std::string if_prompt = blanks(19) + "ENTER IF FREQUENCY 10.7 OR 21.4 ? ";
inline const std::string step_prompt = blanks(19) + "ENTER DIVISION RATIO 5KHZ OR 6.25 KHZ ? ";

// The chart's last line, the key prompt, in each band's spacing.
inline const std::string high_band_key_prompt = "PRESS ANY KEY TO CONTINUE OR (P) TO PRINT";
inline const std::string low_band_key_prompt = "PRESS ANY KEY TO CONTINUE OR  (P)  TO PRINT";

// The failure report's closing line before its key wait.
inline const std::string hit_any_key = "Hit any key to return to system";

}  // namespace varn::dialogue_text
