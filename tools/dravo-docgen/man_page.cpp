#include "tools/dravo-docgen/man_page.h"

#include <string_view>

#include "cli/help_texts.h"

namespace {

// Escapes text for roff: backslashes and hyphens, and a control character (. or ') at the start
// of a line, which roff would take as a request.
std::string escape(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// Paragraphs separated by empty lines become .PP paragraphs; single line breaks stay.
void append_paragraphs(std::string_view text, std::string* page) {
  while (!text.empty() && text.front() == '\n') text.remove_prefix(1);
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find("\n\n", start);
    std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? end : end - start);
    while (!paragraph.empty() && paragraph.front() == '\n') paragraph.remove_prefix(1);
    if (!paragraph.empty()) {
      page->append(".PP\n").append(escape(paragraph)).append("\n");
      // Lines of a paragraph are kept as they are: the texts align their own columns.
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
}

// One usage line per .PP, without the empty line each ends in; roff fills and breaks it.
void append_usage(std::string_view usage, std::string* page) {
  std::size_t start = 0;
  while (start < usage.size()) {
    const std::size_t end = usage.find('\n', start);
    const std::string_view line = usage.substr(start, end - start);
    if (!line.empty()) page->append(".PP\n.B\n").append(escape(line)).append("\n");
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

}  // namespace

std::string render_man_page(std::string_view version) {
  std::string page;
  page.append(".TH DRAVO 1 \"\" \"dravo ").append(version).append("\" \"User Commands\"\n");
  // Left-adjusted and unhyphenated: the usage lines are long words of brackets.
  page.append(".ad l\n.nh\n");
  page.append(
      ".SH NAME\ndravo \\- administer Velmora RAID controllers, their disks and "
      "virtual disks\n");
  page.append(".SH SYNOPSIS\n");
  append_usage(usage_text(""), &page);
  page.append(
      ".SH DESCRIPTION\n"
      ".PP\n"
      "\\fBdravo\\fR shows and changes Velmora RAID controllers, their physical disks, "
      "virtual disks and background tasks through the management library KadLib. "
      "Each run executes one command and prints its result followed by its return "
      "code.\n");
  page.append(".SH COMMANDS\n");
  for (const std::string_view verb : help_verbs()) {
    page.append(".SS ").append(escape(verb)).append("\n");
    append_usage(usage_text(verb), &page);
    append_paragraphs(description_text(verb), &page);
  }
  page.append(
      ".SH ENVIRONMENT\n"
      ".TP\n.B VELMORA_HOME\n"
      "The installation directory (POSIX hosts). When it is not set, the parent of the "
      "directory that holds the executable. On Windows the registry value \\fBVelmora\\fR "
      "under \\fBHKLM\\eSOFTWARE\\eZentrovy\\fR names it.\n");
  page.append(
      ".SH FILES\n"
      ".TP\n.I conf/ZtvConfDravo.txt\nlog configuration of the installation\n"
      ".TP\n.I log/\nlog files and the controller event log\n"
      ".TP\n.I run/\nlocks and local endpoints of running processes\n");
  page.append(
      ".SH EXIT STATUS\n"
      ".PP\n0 on success; otherwise a status of the command, also printed as its "
      "return code.\n");
  return page;
}
