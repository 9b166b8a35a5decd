import type { ComponentProps } from "react";

export type StatisticIconProps = Omit<ComponentProps<"svg">, "children" | "viewBox">;

// Outlines drawn as filled shapes (rings are cut out with the even-odd rule) so that they keep
// their weight at any size and take the text colour of the tile they stand in.
function StatisticIcon({ paths, ...props }: StatisticIconProps & { paths: readonly string[] }) {
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      viewBox="0 0 24 24"
      width={24}
      height={24}
      fill="currentColor"
      aria-hidden="true"
      focusable="false"
      {...props}
    >
      {paths.map((d) => (
        <path key={d} d={d} fillRule="evenodd" clipRule="evenodd" />
      ))}
    </svg>
  );
}

const head = (x: number, y: number, outer: number, inner: number) =>
  `M${x - outer} ${y}a${outer} ${outer} 0 1 0 ${2 * outer} 0a${outer} ${outer} 0 1 0 ${-2 * outer} 0z` +
  `M${x - inner} ${y}a${inner} ${inner} 0 1 1 ${2 * inner} 0a${inner} ${inner} 0 1 1 ${-2 * inner} 0z`;

// Shoulders: an arch of 1.5 units standing on the bottom line, centred under the head.
const shoulders = (x: number, halfWidth: number) => {
  const inner = halfWidth - 1.5;
  return (
    `M${x - halfWidth} 21v-1a${halfWidth} ${halfWidth} 0 0 1 ${2 * halfWidth} 0v1h-1.5v-1` +
    `a${inner} ${inner} 0 0 0 ${-2 * inner} 0v1z`
  );
};

const PERSON_WITH_TICK = [head(9, 7, 4, 2.5), shoulders(9, 7), "M15.2 12.3l1.1-1.1 1.9 1.9 3.8-3.8 1.1 1.1-4.9 4.9z"];

const GROUP = [
  head(8.5, 8, 3.75, 2.25),
  shoulders(8.5, 6.5),
  head(16.5, 6.5, 3.25, 1.75),
  "M15.5 13.1a6.5 6.5 0 0 1 7.5 6.4v1.5h-1.5v-1.5a5 5 0 0 0-5.5-5z",
];

const PERSON_WITH_ARROW = [
  head(9, 7, 4, 2.5),
  shoulders(9, 7),
  "M15.5 14.25h4.7l-1.9-1.9 1.06-1.06 3.72 3.71-3.72 3.71-1.06-1.06 1.9-1.9h-4.7z",
];

const PENNANT = ["M4 2.5h1.5v19H4z", "M5.5 3.2L20.5 8.5 5.5 13.8zM7 5.3v6.4l9.1-3.2z"];

const CALENDAR = [
  "M4.5 4.5h15a2.5 2.5 0 0 1 2.5 2.5v12.5a2.5 2.5 0 0 1-2.5 2.5h-15a2.5 2.5 0 0 1-2.5-2.5V7a2.5 2.5 0 0 1 2.5-2.5z" +
    "M3.5 10.5v9a1 1 0 0 0 1 1h15a1 1 0 0 0 1-1v-9z",
  "M7 2h1.5v4.5H7zM15.5 2H17v4.5h-1.5z",
  "M6 13h2v2H6zM11 13h2v2h-2zM16 13h2v2h-2zM6 17h2v2H6zM11 17h2v2h-2z",
];

/** Cases today: a person with a tick mark. */
export function PersonCheckIcon(props: StatisticIconProps) {
  return <StatisticIcon paths={PERSON_WITH_TICK} {...props} />;
}

/** Patients waiting: a group of two people. */
export function GroupIcon(props: StatisticIconProps) {
  return <StatisticIcon paths={GROUP} {...props} />;
}

/** Cases this week on the dashboard: a person with an arrow pointing away. */
export function PersonArrowIcon(props: StatisticIconProps) {
  return <StatisticIcon paths={PERSON_WITH_ARROW} {...props} />;
}

/** A pennant flag on a pole. */
export function PennantIcon(props: StatisticIconProps) {
  return <StatisticIcon paths={PENNANT} {...props} />;
}

/** A calendar. */
export function CalendarIcon(props: StatisticIconProps) {
  return <StatisticIcon paths={CALENDAR} {...props} />;
}
