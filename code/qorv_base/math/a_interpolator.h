#pragma once
// A key-frame curve over positions 0..1: knots with a value, an interpolation kind and a period count;
// the kind of the knot that starts a segment decides how that segment runs to the next knot.
// T needs T + T, T - T and T * float.
#include "qorv/log/a_log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Qorv::Math {

namespace InterpolatorDetail {

// The value type's name as the compiler spells it ("float", "Qorv::aVector2").
template <class U>
std::string TypeName()
{
    const std::string_view pretty = __PRETTY_FUNCTION__;
    const std::string_view key = "U = ";
    const auto start = pretty.find(key);
    if (start == std::string_view::npos) return "T";
    const auto from = start + key.size();
    const auto end = pretty.find_first_of(";]", from);
    return std::string(pretty.substr(from, end - from));
}

inline float InvEMinusOne()
{
    static const float value = 1.0f / (std::exp(1.0f) - 1.0f);
    return value;
}

} // namespace InterpolatorDetail

enum aInterpolationKind : int {
    IT_CONSTANT = 0,
    IT_LINEAR = 1,
    IT_EXP_IN = 2,
    IT_EXP_OUT = 3,
    IT_SMOOTH = 4,
    IT_SPLINE = 5,
    IT_SQUARE = 6,
    IT_TRIANGLE = 7,
    IT_SINE = 8,
    IT_SAW = 9,
    IT_N_INTERPOLATORS = 10,
    IT_DEFAULT = 10, // in AddKnot: the curve's default kind
};

template <class T, int N = 0>
class aInterpolator {
public:
    struct Knot {
        float pos;
        T value;
        int type;
        float periods;
    };

    // Two end knots at 0 and 1 with the value type's default value (zero for numbers).
    explicit aInterpolator(int defaultType = IT_LINEAR, float periodsCount = 1.0f)
        : aInterpolator(defaultType, periodsCount, T{}, T{})
    {
    }

    // Two end knots at 0 and 1 holding the first and the last value.
    aInterpolator(int defaultType, float periodsCount, const T& first, const T& last)
        : m_defaultType(defaultType)
    {
        Init();
        m_knots.push_back(Knot{0.0f, first, defaultType, periodsCount});
        m_knots.push_back(Knot{1.0f, last, defaultType, periodsCount});
        m_sortedKnots = m_knots;
    }

    virtual ~aInterpolator() = default;

    // Installs the segment evaluators, one per interpolation kind.
    void Init()
    {
        m_evaluators[IT_CONSTANT] = &aInterpolator::EvalConstant;
        m_evaluators[IT_LINEAR] = &aInterpolator::EvalLinear;
        m_evaluators[IT_EXP_IN] = &aInterpolator::EvalExpIn;
        m_evaluators[IT_EXP_OUT] = &aInterpolator::EvalExpOut;
        m_evaluators[IT_SMOOTH] = &aInterpolator::EvalSmooth;
        m_evaluators[IT_SPLINE] = &aInterpolator::EvalSpline;
        m_evaluators[IT_SQUARE] = &aInterpolator::EvalSquare;
        m_evaluators[IT_TRIANGLE] = &aInterpolator::EvalTriangle;
        m_evaluators[IT_SINE] = &aInterpolator::EvalSine;
        m_evaluators[IT_SAW] = &aInterpolator::EvalSaw;
    }

    // Appends a knot even when a check fails (the failure is logged). Its index is the number of knots
    // added before it.
    void AddKnot(float pos, const T& value, int type = IT_DEFAULT, float periodsCount = 1.0f)
    {
        Check(periodsCount > 0, "AddKnot", "periodsCount > 0", 67);
        Check(pos >= 0.0f && pos <= 1.0f, "AddKnot", "pos >= 0.0f && pos <= 1.0f", 68);
        m_knots.push_back(Knot{pos, value, type == IT_DEFAULT ? m_defaultType : type, periodsCount});
        m_sortedStale = true;
        m_tangentsStale = true;
    }

    // The knot's value by reference; writing through it flags nothing as stale. An index out of range
    // is logged and gives the last knot.
    T& GetKnotValue(unsigned index)
    {
        Check(index < m_knots.size(), "GetKnotValue", "index < m_knots.size()", 109);
        return m_knots[std::min<std::size_t>(index, m_knots.size() - 1)].value;
    }

    void SetKnotValue(unsigned index, const T& value)
    {
        if (!Check(index < m_knots.size(), "SetKnotValue", "index < m_knots.size()", 138)) return;
        m_knots[index].value = value;
        m_sortedStale = true;
        m_tangentsStale = true;
    }

    // Kinds of 10 or more are logged and stored; such a segment evaluates as IT_CONSTANT.
    void SetKnotInterpolation(unsigned index, int type)
    {
        const bool ok = Check(index < m_knots.size() && type < IT_N_INTERPOLATORS, "SetKnotInterpolation",
                              "index < m_knots.size() && type < IT_N_INTERPOLATORS", 146);
        if (!ok && index >= m_knots.size()) return;
        m_knots[index].type = type;
        m_sortedStale = true;
    }

    // A position outside 0..1 is logged and used: below 0 it extrapolates the first segment, above the
    // last knot the last segment.
    T Evaluate(float pos)
    {
        Check(pos >= 0.0f && pos <= 1.0f, "Evaluate", "pos >= 0.0f && pos <= 1.0f", 168);
        SortIfStale();
        const std::size_t lastSegment = m_sortedKnots.size() - 2;
        std::size_t i = 0;
        while (i < lastSegment && pos > m_sortedKnots[i + 1].pos)
            ++i;
        const float left = m_sortedKnots[i].pos;
        const float length = m_sortedKnots[i + 1].pos - left;
        // A zero-length segment is only met at the very start; its right knot sits at the position.
        const float x = length > 0.0f ? (pos - left) / length : 1.0f;
        return EvaluateSegment(static_cast<unsigned>(i), x);
    }

    // Segment i of the sorted knots at local parameter pos (0 at its left knot, 1 at its right knot).
    T EvaluateSegment(unsigned index, float pos)
    {
        SortIfStale();
        Check(pos >= 0.0f && pos <= 1.0f, "EvaluateSegment", "pos >= 0.0f && pos <= 1.0f", 248);
        if (!Check(index < m_sortedKnots.size() - 1, "EvaluateSegment", "index < m_sortedKnots.size()-1", 249))
            index = static_cast<unsigned>(m_sortedKnots.size() - 2);
        const int type = m_sortedKnots[index].type;
        if (type < 0 || type >= IT_N_INTERPOLATORS) return m_sortedKnots[index].value;
        return (this->*m_evaluators[type])(index, pos);
    }

    std::size_t GetKnotsCount() const { return m_knots.size(); }

private:
    using Evaluator = T (aInterpolator::*)(unsigned, float);

    bool Check(bool condition, const char* function, const char* expression, int line) const
    {
        if (!condition) {
            const std::string name =
                "Qorv::Math::aInterpolator<" + InterpolatorDetail::TypeName<T>() + "," + std::to_string(N) + ">::" + function;
            Log::SoftAssertFailed(name, expression, "a_interpolator.h", line);
        }
        return condition;
    }

    void SortIfStale()
    {
        if (!m_sortedStale) return;
        SortKnots();
        m_sortedStale = false;
    }

    // Knots of equal position keep the order in which they were added.
    void SortKnots()
    {
        m_sortedKnots = m_knots;
        std::stable_sort(m_sortedKnots.begin(), m_sortedKnots.end(),
                         [](const Knot& a, const Knot& b) { return a.pos < b.pos; });
    }

    // Half the difference of the neighbouring knots' values; positions are not taken into account.
    void ComputeTangents()
    {
        const std::size_t n = m_sortedKnots.size();
        m_tangents.assign(n, T{});
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t prev = i == 0 ? 0 : i - 1;
            const std::size_t next = i + 1 == n ? n - 1 : i + 1;
            m_tangents[i] = (m_sortedKnots[next].value - m_sortedKnots[prev].value) * 0.5f;
        }
    }

    const T& L(unsigned i) const { return m_sortedKnots[i].value; }
    const T& R(unsigned i) const { return m_sortedKnots[i + 1].value; }
    float Period(unsigned i) const { return 1.0f / m_sortedKnots[i].periods; }

    T EvalConstant(unsigned i, float) { return L(i); }
    T EvalLinear(unsigned i, float x) { return L(i) + (R(i) - L(i)) * x; }
    T EvalExpIn(unsigned i, float x)
    {
        return L(i) + (R(i) - L(i)) * ((std::exp(x) - 1.0f) * InterpolatorDetail::InvEMinusOne());
    }
    T EvalExpOut(unsigned i, float x)
    {
        return R(i) - (R(i) - L(i)) * ((std::exp(1.0f - x) - 1.0f) * InterpolatorDetail::InvEMinusOne());
    }
    T EvalSmooth(unsigned i, float x)
    {
        const float x2 = x * x;
        const float x3 = x2 * x;
        return L(i) * (2 * x3 - 3 * x2 + 1) + R(i) * (3 * x2 - 2 * x3);
    }
    // Both tangent terms use the left knot's tangent, each with an extra factor x.
    T EvalSpline(unsigned i, float x)
    {
        if (m_tangentsStale) {
            ComputeTangents();
            m_tangentsStale = false;
        }
        const float x2 = x * x;
        const float x3 = x2 * x;
        const T& m = m_tangents[i];
        return L(i) * (2 * x3 - 3 * x2 + 1) + R(i) * (3 * x2 - 2 * x3) + m * (x * (x3 - 2 * x2 + x)) +
               m * (x * (x3 - x2));
    }
    T EvalSquare(unsigned i, float x)
    {
        const float a = Period(i);
        return std::fmod(x, a) <= a / 2 ? L(i) : R(i);
    }
    T EvalTriangle(unsigned i, float x)
    {
        const float a = Period(i);
        float y = std::fmod(x, a) / a;
        if (y > 0.5f) y = 1.0f - y;
        return L(i) + (R(i) - L(i)) * (2 * y);
    }
    T EvalSine(unsigned i, float x)
    {
        const float pi = 3.14159265358979f;
        const float p = m_sortedKnots[i].periods;
        return L(i) + (R(i) - L(i)) * (0.5f * std::sin(2 * pi * p * x - pi / 2) + 0.5f);
    }
    T EvalSaw(unsigned i, float x)
    {
        const float a = Period(i);
        return L(i) + (R(i) - L(i)) * (std::fmod(x, a) / a);
    }

    Evaluator m_evaluators[IT_N_INTERPOLATORS] = {};
    int m_defaultType;
    std::vector<Knot> m_knots;
    std::vector<Knot> m_sortedKnots;
    bool m_sortedStale = false;
    std::vector<T> m_tangents;
    bool m_tangentsStale = true;
};

} // namespace Qorv::Math
