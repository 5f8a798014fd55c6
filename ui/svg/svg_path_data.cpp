/*
 * Parses SVG path data into absolute verbs. PathBuilder::run reads command letters and repeats the
 * current command while numbers follow. step consumes one argument set, resolves relative
 * coordinates against current_ and appends verbs, while add_quadratic and append_arc turn
 * quadratics and arcs into cubics. current_, start_ and the stored control points carry state from
 * one step to the next, so steps must run in document order.
 */
#include "ui/svg/svg_path_data.h"

#include <cctype>
#include <string>

#include "ui/svg/svg_arc.h"
#include "ui/svg/svg_scanner.h"

namespace nesk::ui {
namespace {

using Kind = PathVerb::Kind;

// Reflects control through about, as S and T need: control (1,2) about (3,3) gives (5,4).
Point mirror(Point control, Point about) { return {2 * about.x - control.x, 2 * about.y - control.y}; }

class PathBuilder {
 public:
  explicit PathBuilder(std::string_view data) : scan_(data) {}

  core::Result<std::vector<PathVerb>> run() {
    char command = 0;
    while (!scan_.at_end()) {
      const char c = scan_.peek();
      if (std::isalpha(static_cast<unsigned char>(c))) {
        if (std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) == std::string_view::npos) {
          return fail(c, "no such command");
        }
        command = c;
        scan_.advance();
      } else if (command == 0 || command == 'Z' || command == 'z') {
        return fail(c, "expected a command letter");
      }
      const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
      // verbs_ stays empty until the first move, so any other command at the start fails.
      if (!verbs_.empty() || upper == 'M') {
        if (!step(command)) return fail(command, "missing or bad numbers");
      } else {
        return fail(command, "the path does not start with a move");
      }
      // The coordinates after a move are lines of the same case.
      if (upper == 'M') command = command == 'M' ? 'L' : 'l';
      // Skipping separators after each argument set lets the next set follow, so "L1 2,3 4" draws
      // two lines.
      scan_.skip_separators();
    }
    return std::move(verbs_);
  }

 private:
  core::Error fail(char command, const char* why) {
    return core::Error{"bad path data at command '" + std::string(1, command) + "'", {why}};
  }

  bool point(bool relative, Point& out) {
    const auto x = scan_.number();
    if (!x) return false;
    scan_.skip_separators();
    const auto y = scan_.number();
    if (!y) return false;
    // Relative points count from current_, the end of the previous argument set, so repeated sets
    // chain: "l1 0 1 0" ends two units right.
    out = relative ? Point{current_.x + *x, current_.y + *y} : Point{*x, *y};
    return true;
  }

  bool coordinate(float& out) {
    const auto v = scan_.number();
    if (!v) return false;
    out = *v;
    return true;
  }

  // Reads one set of arguments for the command and adds its verbs.
  bool step(char command) {
    const bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    Point next;
    Point c1;
    Point c2;
    Point reflected = current_;
    switch (upper) {
      case 'M':
        if (!point(relative, next)) return false;
        verbs_.push_back({Kind::MoveTo, {next}});
        start_ = next;
        break;
      case 'L':
        if (!point(relative, next)) return false;
        verbs_.push_back({Kind::LineTo, {next}});
        break;
      case 'H': {
        float x = 0;
        if (!coordinate(x)) return false;
        next = {relative ? current_.x + x : x, current_.y};
        verbs_.push_back({Kind::LineTo, {next}});
        break;
      }
      case 'V': {
        float y = 0;
        if (!coordinate(y)) return false;
        next = {current_.x, relative ? current_.y + y : y};
        verbs_.push_back({Kind::LineTo, {next}});
        break;
      }
      case 'C':
        // skip_separators returns false when the text has run out, so a truncated "C1 2" fails
        // here.
        if (!point(relative, c1) || !scan_.skip_separators() || !point(relative, c2) || !scan_.skip_separators() ||
            !point(relative, next)) {
          return false;
        }
        verbs_.push_back({Kind::CubicTo, {c1, c2, next}});
        reflected = c2;
        break;
      case 'S':
        // After any command other than C or S, the first control point is the current point
        // itself.
        c1 = previous_curve_ == 'C' ? mirror(cubic_control_, current_) : current_;
        if (!point(relative, c2) || !scan_.skip_separators() || !point(relative, next)) return false;
        verbs_.push_back({Kind::CubicTo, {c1, c2, next}});
        reflected = c2;
        break;
      case 'Q':
        if (!point(relative, c1) || !scan_.skip_separators() || !point(relative, next)) return false;
        add_quadratic(c1, next);
        break;
      case 'T':
        c1 = previous_curve_ == 'Q' ? mirror(quad_control_, current_) : current_;
        if (!point(relative, next)) return false;
        add_quadratic(c1, next);
        break;
      case 'A': {
        SvgArc arc;
        float rx = 0;
        float ry = 0;
        float rotation = 0;
        if (!coordinate(rx) || !scan_.skip_separators() || !coordinate(ry) || !scan_.skip_separators() ||
            !coordinate(rotation)) {
          return false;
        }
        scan_.skip_separators();
        // A flag is read as one character right after the separators, so its digits may run
        // straight into the next number.
        const auto large = scan_.flag();
        if (!large) return false;
        scan_.skip_separators();
        const auto sweep = scan_.flag();
        if (!sweep) return false;
        scan_.skip_separators();
        if (!point(relative, next)) return false;
        arc = {rx, ry, rotation, *large, *sweep};
        // append_arc may add nothing when the ends coincide, but current_ still moves to next
        // below.
        append_arc(verbs_, current_, arc, next);
        break;
      }
      case 'Z':
        // Z sets the current point back to the subpath's start, so later relative commands count
        // from there.
        verbs_.push_back({Kind::Close, {}});
        next = start_;
        break;
      default:
        return false;
    }
    // S and T reflect only the control point of a curve of their own family just before them.
    if (upper == 'C' || upper == 'S') {
      previous_curve_ = 'C';
      cubic_control_ = reflected;
    } else if (upper != 'Q' && upper != 'T') {
      previous_curve_ = 0;
    }
    current_ = next;
    return true;
  }

  void add_quadratic(Point control, Point end) {
    // Degree elevation puts each cubic control two thirds of the way from an end towards the
    // quadratic control: from (0,0) with control (3,0), c1 is (2,0).
    const Point c1{current_.x + 2.0f / 3.0f * (control.x - current_.x),
                   current_.y + 2.0f / 3.0f * (control.y - current_.y)};
    const Point c2{end.x + 2.0f / 3.0f * (control.x - end.x), end.y + 2.0f / 3.0f * (control.y - end.y)};
    verbs_.push_back({Kind::CubicTo, {c1, c2, end}});
    previous_curve_ = 'Q';
    quad_control_ = control;
  }

  SvgScanner scan_;
  std::vector<PathVerb> verbs_;
  // Starts at the origin, which a leading relative m counts from.
  Point current_;
  Point start_;
  // Either 'C', 'Q' or 0: the family of the last command, which tells S and T whether to reflect
  // the stored control point.
  char previous_curve_ = 0;
  Point cubic_control_;
  Point quad_control_;
};

}  // namespace

core::Result<std::vector<PathVerb>> parse_path_data(std::string_view data) { return PathBuilder(data).run(); }

}  // namespace nesk::ui
