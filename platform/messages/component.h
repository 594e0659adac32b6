#pragma once

#include <functional>
#include <string>
#include <vector>

// The root of the class library's objects; event handlers receive the object
// that raised the event as a TObject*.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// A component belongs to its owner, which frees it together with itself
// (newest first). Freeing a component earlier takes it out of its owner.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner = nullptr);
  ~TComponent() override;

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }

 protected:
  // Frees the owned components now; subclasses whose members the components
  // use call this first in their destructor.
  void DestroyComponents();

 private:
  TComponent* owner_;
  std::string name_;
  std::vector<TComponent*> components_;
};

using TNotifyEvent = std::function<void(TObject* Sender)>;
