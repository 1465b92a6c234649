#pragma once

namespace Zelbor {
namespace Proc {
namespace Geometry {

// A point, x then y: pixel positions with int, intermediate positions with double. Points order by x,
// then by y, so that they can key ordered containers.
template <class T>
struct Point
{
    T x{};
    T y{};

    constexpr Point() = default;
    constexpr Point(T px, T py) : x(px), y(py) {}
    // Converts the coordinates with static_cast (a double truncates toward zero).
    template <class U>
    constexpr explicit Point(const Point<U>& other) : x(static_cast<T>(other.x)), y(static_cast<T>(other.y))
    {
    }

    constexpr bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Point& other) const { return !(*this == other); }
    constexpr bool operator<(const Point& other) const
    {
        return x < other.x || (x == other.x && y < other.y);
    }

    constexpr Point operator+(const Point& other) const { return Point(x + other.x, y + other.y); }
    constexpr Point operator-(const Point& other) const { return Point(x - other.x, y - other.y); }
    constexpr Point operator-() const { return Point(-x, -y); }
    constexpr Point operator*(T factor) const { return Point(x * factor, y * factor); }
    constexpr Point operator/(T divisor) const { return Point(x / divisor, y / divisor); }

    Point& operator+=(const Point& other)
    {
        x += other.x;
        y += other.y;
        return *this;
    }
    Point& operator-=(const Point& other)
    {
        x -= other.x;
        y -= other.y;
        return *this;
    }
};

}  // namespace Geometry
}  // namespace Proc
}  // namespace Zelbor
