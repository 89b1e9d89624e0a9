#pragma once
// Work the host keeps on behalf of a page (an upload into a recording in
// progress, a recording engine) must not die with that page's renderer:
// whoever keeps such work registers here and is told when a page was lost,
// before the shell loads it again. UI thread only.
#include <functional>
#include <string>
#include <vector>

namespace kavio {

class PageLossHooks {
 public:
  // Called with the window label of the lost page.
  using Hook = std::function<void(const std::string& label)>;

  void add(Hook hook) { hooks_.push_back(std::move(hook)); }

  void pageLost(const std::string& label) const {
    for (const Hook& hook : hooks_) hook(label);
  }

 private:
  std::vector<Hook> hooks_;
};

}  // namespace kavio
