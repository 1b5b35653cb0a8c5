#include "fitdata.h"

#include <cstring>

namespace fitdata {

Points clustered() {
  Points points;
  for (int k = 0; k < 9; ++k) points.push_back({1 + static_cast<float>(k) * 0x1p-23f, static_cast<float>(k)});
  points.push_back({2, 1});
  return points;
}

void put(int d, const Points& points) {
  ws.nxy[d] = static_cast<int16_t>(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    ws.x[i + 1][d] = points[i].first;
    ws.y[i + 1][d] = points[i].second;
  }
}

Points get(int d) {
  Points points;
  for (int i = 1; i <= ws.nxy[d]; ++i) points.push_back({ws.x[i][d], ws.y[i][d]});
  return points;
}

std::string changes(const Workspace& before) {
  std::string out;
  for (int d = 0; d < 10; ++d) {
    auto note = [&](bool differs, const char* what) {
      if (differs) out += "data set " + std::to_string(d) + ": " + what + "\n";
    };
    note(ws.nxy[d] != before.nxy[d], "count");
    note(std::strcmp(ws.plbl[d], before.plbl[d]) != 0, "label");
    note(std::memcmp(ws.pf[d], before.pf[d], sizeof ws.pf[d]) != 0 || ws.ps[d] != before.ps[d], "plot style");
    for (int i = 1; i <= 100; ++i) {
      note(std::memcmp(&ws.x[i][d], &before.x[i][d], sizeof(float)) != 0, "x");
      note(std::memcmp(&ws.y[i][d], &before.y[i][d], sizeof(float)) != 0, "y");
    }
  }
  if (std::memcmp(ws.sx, before.sx, sizeof ws.sx) != 0) out += "sx\n";
  if (ws.nds != before.nds) out += "nds\n";
  return out;
}

}  // namespace fitdata
