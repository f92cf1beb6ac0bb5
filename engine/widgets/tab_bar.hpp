#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

class Runtime;
class TabBar;

struct TabEvent {
  TabBar* bar = nullptr;
  std::string id;
  int index = 0;  // from 1
};

struct TabButtonOptions {
  std::string id, label;
  std::string defaultFile, overFile;  // the tab's picture off and on
  double width = 0, height = 0;
  bool selected = false;
  std::string font;
  double fontSize = 16;
  Color labelColor{0, 0, 0, 1}, labelOverColor{1, 1, 1, 1};
  std::function<void(TabEvent&)> onPress;
};

struct TabBarOptions {
  double left = 0, top = 0, width = 0, height = 0;
  BaseDir dir = BaseDir::Resource;
  std::string backgroundFile;
  // The selected tab's frame: left and right pieces with a middle stretched between.
  std::string selectedLeftFile, selectedMiddleFile, selectedRightFile;
  double selectedFrameWidth = 0, selectedFrameHeight = 0;
  std::vector<TabButtonOptions> buttons;
};

// A row of tabs over a background; one is selected at a time and shows its
// "on" picture, its pressed label colour and the selected frame behind it.
// A tab acts when pressed (touch began), like the platform's tab bars.
class TabBar : public Group {
 public:
  static std::shared_ptr<TabBar> create(Runtime& rt, Group* parent, TabBarOptions opts);

  // Selects tab `index` (from 1); with invokePress its action runs too.
  void setSelected(int index, bool invokePress = false);
  int selected() const { return selected_; }
  int tabCount() const { return static_cast<int>(tabs_.size()); }
  // The tab's group (from 1), for tests and placement.
  GroupPtr tab(int index) const;

 private:
  explicit TabBar(Runtime& rt) : rt_(rt) {}
  struct Tab {
    TabButtonOptions opts;
    GroupPtr view;
    ObjectPtr off, on;
    std::shared_ptr<TextObject> label;
  };
  void layoutFrame();

  Runtime& rt_;
  TabBarOptions opts_;
  std::vector<Tab> tabs_;
  GroupPtr frame_;
  int selected_ = 0;
};

}  // namespace engine
