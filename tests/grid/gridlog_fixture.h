#pragma once
// A call log for grid tests: each notification the grid raises as one "Name(a,b,...)" line, and
// a grid that logs the questions and reports of a move in the order they come.
#include <initializer_list>
#include <string>
#include <vector>

#include "grid/gridctrl.h"

namespace lumo::gridlog {

using Log = std::vector<std::string>;

inline std::string Call(const char* name, std::initializer_list<long> args)
{
    std::string s = std::string(name) + '(';
    for (long a : args)
        s += std::to_string(a) + ',';
    if (args.size())
        s.pop_back();
    return s + ')';
}

// Answers the move questions with allowMove and allowView.
class MoveLogGrid : public CGridCtrl
{
public:
    Log log;
    bool allowMove = true;
    bool allowView = true;

    bool OnCanMove(int oc, long orow, int nc, long nrow) override
    {
        log.push_back(Call("OnCanMove", {oc, orow, nc, nrow}));
        return allowMove;
    }
    bool OnCanViewMove(int oc, long orow, int nc, long nrow) override
    {
        log.push_back(Call("OnCanViewMove", {oc, orow, nc, nrow}));
        return allowView;
    }
    void OnHitBottom(long rows, long past, long found) override
    {
        log.push_back(Call("OnHitBottom", {rows, past, found}));
    }
    void OnColChange(int o, int n) override { log.push_back(Call("OnColChange", {o, n})); }
    void OnRowChange(long o, long n) override { log.push_back(Call("OnRowChange", {o, n})); }
    void OnCellChange(int oc, int nc, long orow, long nrow) override
    {
        log.push_back(Call("OnCellChange", {oc, nc, orow, nrow}));
    }
    void OnLeftColChange(int o, int n) override { log.push_back(Call("OnLeftColChange", {o, n})); }
    void OnTopRowChange(long o, long n) override { log.push_back(Call("OnTopRowChange", {o, n})); }
};

} // namespace lumo::gridlog
