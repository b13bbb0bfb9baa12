// The activity feed: notifications, their read and dismiss stamps, and the sidebar badge.
export { ActivityFeed, ActivityBadge, openFeedItem } from "./components/ActivityFeed";
export { activityFeedStore, toggleActivityFeed } from "./store";
export { useActivityFeed, useUnreadNotificationCount } from "./hooks/useActivityFeed";
export { markNotificationsRead, dismissNotification, markAllNotificationsRead, setCommentSeenMarker } from "./api/notificationActions";
