#pragma once
// Match events as JSON lines ("--events"): each line carries "t" (scaled seconds since the
// scene loaded) and "event", then the event's own fields.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pa {

using JsonValue = std::variant<std::int64_t, double, bool, std::string, std::nullptr_t>;

struct JsonField {
  JsonField(std::string_view k, int v) : key(k), value(std::int64_t{v}) {}
  JsonField(std::string_view k, std::int64_t v) : key(k), value(v) {}
  JsonField(std::string_view k, double v) : key(k), value(v) {}
  JsonField(std::string_view k, float v) : key(k), value(double{v}) {}
  JsonField(std::string_view k, bool v) : key(k), value(v) {}
  JsonField(std::string_view k, const char* v) : key(k), value(std::string(v)) {}
  JsonField(std::string_view k, std::string v) : key(k), value(std::move(v)) {}
  JsonField(std::string_view k, std::string_view v) : key(k), value(std::string(v)) {}
  JsonField(std::string_view k, std::nullptr_t) : key(k), value(nullptr) {}  // JSON null
  std::string key;
  JsonValue value;
};

class EventLog {
 public:
  // Print lines on stdout (the --events flag).
  void setPrint(bool print) { print_ = print; }
  bool printing() const { return print_; }
  // True when lines go anywhere; callers skip building costly fields otherwise.
  bool active() const { return print_ || record_; }
  // Keep lines in memory (tests).
  void setRecord(bool record) { record_ = record; }
  void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
  // Told the name of every event emitted, printed or not (the application ends a run at one).
  // Events whose callers skip them while nothing is active are not seen.
  void setListener(std::function<void(std::string_view event)> listener) { listener_ = std::move(listener); }
  void emit(std::string_view event, std::initializer_list<JsonField> fields = {});
  // Out at once even while lines are held back: a line about the session around the ticks
  // (a connection, a delay chosen), which no rollback takes back.
  void emitNow(std::string_view event, std::initializer_list<JsonField> fields = {});
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

  static std::string quote(std::string_view s);

  // Holding back: while on, every line waits and goes out (printed, recorded, told to the
  // listener) only when released, so the events of ticks a rollback may still take back are
  // told once, when those ticks are sure. Turning it off releases what waits.
  void setHolding(bool on);
  bool holding() const { return holding_; }
  std::size_t heldCount() const { return held_.size(); }
  // The oldest `count` waiting lines go out.
  void release(std::size_t count);
  // The waiting lines after the first `keep` are taken back, never told.
  void dropHeld(std::size_t keep);
  // Every line held back since the log was made, counted whether it went out or waits still:
  // a mark taken after a tick stays good while older lines are released.
  std::size_t heldMark() const { return released_ + held_.size(); }
  // The lines held before `mark` go out.
  void releaseTo(std::size_t mark) { release(mark > released_ ? mark - released_ : 0); }
  // The waiting lines held since `mark` are taken back.
  void dropHeldAfter(std::size_t mark) { dropHeld(mark > released_ ? mark - released_ : 0); }

 private:
  std::string line(std::string_view event, std::initializer_list<JsonField> fields) const;
  void out(std::string line);
  struct Held {
    std::string event;
    std::string line;
  };
  bool holding_ = false;
  std::vector<Held> held_;
  std::size_t released_ = 0;  // held lines that have gone out
  bool print_ = false;
  bool record_ = false;
  std::function<double()> clock_;
  std::function<void(std::string_view)> listener_;
  std::vector<std::string> lines_;
};

}  // namespace pa
