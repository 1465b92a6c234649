/*
 * Exercises a reference count stored inside the counted object and driven by smart pointers.
 * Square forwards the counting calls to its RefCountImpl member and reports its own end through an
 * outside counter, so a test can see both the count and the moment of deletion. The cases cover
 * parallel use, two interface pointers to one object, and copying.
 */
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Zelbor {
namespace {

// The virtual base leaves Square with one IRefCountable part, reached from both interfaces.
class IShape : public virtual IRefCountable
{
public:
    virtual int Corners() const = 0;
};

class INamed : public virtual IRefCountable
{
public:
    virtual const char* Name() const = 0;
};

// Two interfaces over one count, as objects that implement several of them are built.
class Square : public IShape, public INamed
{
public:
    explicit Square(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~Square() override { ++m_destroyed; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    int Corners() const override { return 4; }
    const char* Name() const override { return "square"; }

private:
    RefCountImpl m_refCount;
    // Lives outside the object because it is read after the object is gone; copies of a Square add
    // to the same counter.
    std::atomic<int>& m_destroyed;
};

TEST(RefCountTest, ConcurrentAddRefReleaseEndAtStartCountAndDestroyOnce)
{
    std::atomic<int> destroyed{0};
    SP<IShape> shape(new Square(destroyed));
    ASSERT_EQ(shape->GetRefCount(), 1);

    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&shape] {
            for (int i = 0; i < 100000; ++i) {
                // Taking before giving back keeps the count at 1 or more, so no thread deletes the
                // object while others use it.
                shape->AddRef();
                shape->Release();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    EXPECT_EQ(shape->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    shape.reset();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCountTest, PointersThroughDifferentVirtualBasesShareOneCount)
{
    std::atomic<int> destroyed{0};
    SP<INamed> named;
    {
        SP<IShape> shape(new Square(destroyed));
        // IShape and INamed are unrelated types, so the cast goes through the complete Square at
        // run time.
        named = dynamic_cast<INamed*>(shape.get());
        ASSERT_TRUE(named);
        EXPECT_EQ(named->GetRefCount(), 2);
    }
    EXPECT_EQ(destroyed, 0);
    EXPECT_STREQ(named->Name(), "square");
    named.reset();  // deletes through the virtual destructor of the virtual base
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCountTest, CopiedObjectStartsWithItsOwnCount)
{
    std::atomic<int> destroyed{0};
    SP<Square> original(new Square(destroyed));
    SP<Square> second = original;
    ASSERT_EQ(original->GetRefCount(), 2);

    // A count of 2 carried into the copy would leave it alive after its only pointer went.
    SP<Square> copy(new Square(*original));
    EXPECT_EQ(copy->GetRefCount(), 1);
    EXPECT_EQ(original->GetRefCount(), 2);

    RefCountImpl assigned;
    assigned.AddRefImpl();
    assigned = RefCountImpl();
    EXPECT_EQ(assigned.GetRefCountImpl(), 1);
}

}  // namespace
}  // namespace Zelbor
