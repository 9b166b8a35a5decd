export * from "./StatisticIcons";
